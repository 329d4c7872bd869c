/*
 * Leaves the check for "Unit" and both sets to MakeUnitSets.
 */
#include "comm/serial/commands/GetCurrentUnitData.h"

GetCurrentUnitData::GetCurrentUnitData() : CMakeCmd(kCode) {}

bool GetCurrentUnitData::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    return MakeUnitSets(cnt, params);
}
