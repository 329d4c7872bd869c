#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// F110: Writes a register of the terminal unit; the line carries no CNT.
class WriteCURegister : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0xF110;

    WriteCURegister();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
