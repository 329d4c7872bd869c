/*
 * Declares a command built from CNT alone, so callers may pass an empty parameter map.
 */
#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 1100: Resets the latched diagnosis.
class ResetLatch : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x1100;

    ResetLatch();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
