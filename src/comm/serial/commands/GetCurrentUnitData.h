#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 6010: Reads the current status of one unit.
class GetCurrentUnitData : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x6010;

    GetCurrentUnitData();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
