#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 1010: Reads the diagnosis of one unit.
class UnitDiag : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x1010;

    UnitDiag();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
