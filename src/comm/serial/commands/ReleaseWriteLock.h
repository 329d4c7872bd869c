#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// E100: releases the terminal unit's write lock; it sends no reply.
class ReleaseWriteLock : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0xE100;

    ReleaseWriteLock();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
