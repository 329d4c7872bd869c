/*
 * Builds its command's members by passing the count and parameters to MakeUnitSets.
 */
#include "comm/serial/GetVarsion.h"

GetVarsion::GetVarsion() : CMakeCmd(kCode) {}

bool GetVarsion::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    return MakeUnitSets(cnt, params);
}
