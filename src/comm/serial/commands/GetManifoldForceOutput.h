/*
 * Supplies the code and sets of a request for the whole station, without a unit.
 */
#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 5002: Reads the station's forced outputs.
class GetManifoldForceOutput : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x5002;

    GetManifoldForceOutput();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
