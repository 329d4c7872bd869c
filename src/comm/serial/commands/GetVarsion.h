#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 0010: Reads the version of one unit.
class GetVarsion : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x0010;

    GetVarsion();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
