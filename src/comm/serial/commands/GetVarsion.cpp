/*
 * Addresses one unit through MakeUnitSets, which refuses a missing "Unit".
 */
#include "comm/serial/commands/GetVarsion.h"

GetVarsion::GetVarsion() : CMakeCmd(kCode) {}

bool GetVarsion::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    return MakeUnitSets(cnt, params);
}
