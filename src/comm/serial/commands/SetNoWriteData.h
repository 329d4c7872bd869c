#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// E110: Tells the terminal unit not to keep written data; it sends no reply.
class SetNoWriteData : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0xE110;

    SetNoWriteData();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
