#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 0100: Sets the terminal unit's clock.
class DateTime : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x0100;

    DateTime();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
