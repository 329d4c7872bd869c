#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 7010: Reads the terminal unit's read-only data.
class GetReadOnlyDatas : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x7010;

    GetReadOnlyDatas();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
