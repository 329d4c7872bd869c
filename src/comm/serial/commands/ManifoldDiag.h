/*
 * Declares a command that takes no parameters; the map is there only to match the base signature.
 */
#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 1000: Reads the station's diagnosis.
class ManifoldDiag : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x1000;

    ManifoldDiag();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
