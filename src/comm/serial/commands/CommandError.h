#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 0200: Reports a communication error to the terminal unit; it sends no reply.
class CommandError : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x0200;

    CommandError();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
