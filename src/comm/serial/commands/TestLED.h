#pragma once

#include "comm/serial/commands/CMakeCmd.h"

// F113: lights a unit's LEDs in a test pattern; the pattern decides how long the reply may take.
class TestLED : public CMakeCmd {
public:
    static constexpr uint16_t kCode = 0xF113;

    TestLED();
    bool MakeSets(uint8_t cnt, const CmdParamMap& params) override;
};
