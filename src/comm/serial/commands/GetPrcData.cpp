/*
 * Builds a request of CMD and counter, whatever the parameters.
 */
#include "comm/serial/commands/GetPrcData.h"

GetPrcData::GetPrcData() : CMakeCmd(kCode) {}

bool GetPrcData::MakeSets(uint8_t cnt, const CmdParamMap&) {
    return AddCnt(cnt);
}
