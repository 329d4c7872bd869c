#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 5021: Reads the forced inputs of one unit.
class GetUnitForceInput : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x5021;

    GetUnitForceInput();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
