/*
 * Reads one unit's version, with the unit number in the path, and hands the reply to the hub.
 */
#include "comm/webapi/CmdInfo_GetVarsion.h"

CmdInfo_GetVarsion::CmdInfo_GetVarsion(uint16_t commandCode)
    : CommandInfo(commandCode, "version/[unit]", "version/.*") {
    MakeReplyCheckList();
}

bool CmdInfo_GetVarsion::MakeParam(const CmdParamMap& cmdParams) {
    return MakeUnitParam(cmdParams);
}

// The answer is handed over whatever the request body holds, so both arguments stay unnamed.
bool CmdInfo_GetVarsion::HasDataForDataMgr(const MemValSet* /*body*/, int /*bodyCount*/) const {
    return true;
}

void CmdInfo_GetVarsion::MakeReplyCheckList() {
    AddReplyCheck("/cmd", kKindResult, 0);
    AddReplyCheck("/cmd/unit", kKindHexFixed, 2);
    AddReplyCheck("/cmd/data", kKindHexFixed, 12);
}
