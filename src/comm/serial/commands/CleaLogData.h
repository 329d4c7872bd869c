/*
 * Supplies CMakeCmd with one command's code and sets, and adds no state.
 */
#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 4100: Clears the error log.
class CleaLogData : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x4100;

    CleaLogData();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
