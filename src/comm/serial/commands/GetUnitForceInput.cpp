/*
 * Addresses one unit through MakeUnitSets, which refuses a missing "Unit".
 */
#include "comm/serial/commands/GetUnitForceInput.h"

GetUnitForceInput::GetUnitForceInput() : CMakeCmd(kCode) {}

bool GetUnitForceInput::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    return MakeUnitSets(cnt, params);
}
