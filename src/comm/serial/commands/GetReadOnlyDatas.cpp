/*
 * Builds a request of CMD and counter, whatever the parameters.
 */
#include "comm/serial/commands/GetReadOnlyDatas.h"

GetReadOnlyDatas::GetReadOnlyDatas() : CMakeCmd(kCode) {}

bool GetReadOnlyDatas::MakeSets(uint8_t cnt, const CmdParamMap&) {
    return AddCnt(cnt);
}
