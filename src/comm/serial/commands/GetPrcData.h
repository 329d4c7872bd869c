#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 6000: Reads the station's process data.
class GetPrcData : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x6000;

    GetPrcData();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
