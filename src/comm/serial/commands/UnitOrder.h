#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 2000: Reads the order of the units in the station.
class UnitOrder : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x2000;

    UnitOrder();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
