/*
 * Ignores its parameters; only the counter follows CMD.
 */
#include "comm/serial/commands/CleaLogData.h"

CleaLogData::CleaLogData() : CMakeCmd(kCode) {}

bool CleaLogData::MakeSets(uint8_t cnt, const CmdParamMap&) {
    return AddCnt(cnt);
}
