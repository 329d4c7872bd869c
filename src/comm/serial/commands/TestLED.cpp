/*
 * Builds the LED test line and sets a timeout that depends on the pattern.
 */
#include "comm/serial/commands/TestLED.h"

namespace {

// Milliseconds, so pattern 1 gets 71 seconds; a pattern not listed here gets 0.
uint32_t PatternTimeout(uint8_t pattern) {
    switch (pattern) {
        case 1: return 71000;
        case 2: return 3000;
        case 3: return 11000;
        default: return 0;
    }
}

}  // namespace

TestLED::TestLED() : CMakeCmd(kCode) {}

bool TestLED::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    if (!HasParams(params, {"Unit", "DATA"})) return false;
    // Cut to one byte, so the timeout and the DATA sent rest on the same value.
    const auto pattern = static_cast<uint8_t>(ParamNumber(params, "DATA"));
    SetTimeout(PatternTimeout(pattern));
    return AddCnt(cnt) && AddUnit(params) && AddHex("DATA", pattern, 2);
}
