/*
 * Fetches one block of hex data with a request that takes no parameters, so MakeParam cannot fail,
 * and passes the reply on to the data hub.
 */
#include "comm/webapi/CmdInfo_GetReadOnlyData.h"

CmdInfo_GetReadOnlyData::CmdInfo_GetReadOnlyData(uint16_t commandCode)
    : CommandInfo(commandCode, "vrom", "vrom") {
    MakeReplyCheckList();
}

bool CmdInfo_GetReadOnlyData::MakeParam(const CmdParamMap& /*cmdParams*/) {
    return true;
}

bool CmdInfo_GetReadOnlyData::HasDataForDataMgr(const MemValSet* /*body*/, int /*bodyCount*/) const {
    return true;
}

void CmdInfo_GetReadOnlyData::MakeReplyCheckList() {
    AddReplyCheck("/cmd", kKindResult, 0);
    AddReplyCheck("/cmd/data", kKindHexAny, 0);
}
