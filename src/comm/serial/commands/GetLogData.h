#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 4000: Reads a block of the error log.
class GetLogData : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x4000;

    GetLogData();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
