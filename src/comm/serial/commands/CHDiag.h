#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 1020: Reads the channel diagnosis of one unit. The terminal unit answers for all channels, so "CH" is
// demanded but not sent.
class CHDiag : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x1020;

    CHDiag();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
