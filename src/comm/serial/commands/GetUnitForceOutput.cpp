/*
 * Addresses one unit through MakeUnitSets, which refuses a missing "Unit".
 */
#include "comm/serial/commands/GetUnitForceOutput.h"

GetUnitForceOutput::GetUnitForceOutput() : CMakeCmd(kCode) {}

bool GetUnitForceOutput::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    return MakeUnitSets(cnt, params);
}
