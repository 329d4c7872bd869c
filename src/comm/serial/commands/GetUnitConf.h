#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 3010: Reads the settings memory of one unit.
class GetUnitConf : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x3010;

    GetUnitConf();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
