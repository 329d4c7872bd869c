#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// F010: Reads a register of the terminal unit; the line carries no CNT.
class ReadCURegister : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0xF010;

    ReadCURegister();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
