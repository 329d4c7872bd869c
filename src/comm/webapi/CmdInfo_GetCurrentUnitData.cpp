/*
 * Asks for process data on a path that names the unit. MakeParam succeeds or fails with the unit
 * parameter, and the reply is checked for a result and its data.
 */
#include "comm/webapi/CmdInfo_GetCurrentUnitData.h"

CmdInfo_GetCurrentUnitData::CmdInfo_GetCurrentUnitData(uint16_t commandCode)
    : CommandInfo(commandCode, "procdata/[unit]", "procdata/.*") {
    MakeReplyCheckList();
}

bool CmdInfo_GetCurrentUnitData::MakeParam(const CmdParamMap& cmdParams) {
    return MakeUnitParam(cmdParams);
}

bool CmdInfo_GetCurrentUnitData::HasDataForDataMgr(const MemValSet* /*body*/, int /*bodyCount*/) const {
    return true;
}

void CmdInfo_GetCurrentUnitData::MakeReplyCheckList() {
    AddReplyCheck("/cmd", kKindResult, 0);
    AddReplyCheck("/cmd/data", kKindHexAny, 0);
}
