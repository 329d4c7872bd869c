#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 5022: Reads the forced outputs of one unit.
class GetUnitForceOutput : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x5022;

    GetUnitForceOutput();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
