/*
 * Supplies the code and sets of a request for the whole station, without a unit.
 */
#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// 5001: Reads the station's forced inputs.
class GetManifoldForceInput : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0x5001;

    GetManifoldForceInput();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
