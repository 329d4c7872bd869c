/*
 * Builds a request of CMD and counter, whatever the parameters.
 */
#include "comm/serial/commands/GetUnitCheckSum.h"

GetUnitCheckSum::GetUnitCheckSum() : CMakeCmd(kCode) {}

bool GetUnitCheckSum::MakeSets(uint8_t cnt, const CmdParamMap&) {
    return AddCnt(cnt);
}
