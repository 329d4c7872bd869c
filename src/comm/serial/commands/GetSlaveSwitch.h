#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 0004: Reads the terminal unit's switch settings.
class GetSlaveSwitch : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x0004;

    GetSlaveSwitch();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
