/*
 * Addresses one unit through MakeUnitSets, which refuses a missing "Unit".
 */
#include "comm/serial/commands/GetUnitConf.h"

GetUnitConf::GetUnitConf() : CMakeCmd(kCode) {}

bool GetUnitConf::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    return MakeUnitSets(cnt, params);
}
