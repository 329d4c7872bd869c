#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 3000: Reads the checksum of the station's unit settings.
class GetUnitCheckSum : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x3000;

    GetUnitCheckSum();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
