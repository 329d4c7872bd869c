/*
 * Reads one unit's diagnosis, with the unit in the path and the reply going to the hub.
 */
#include "comm/webapi/CmdInfo_GetUnitDiag.h"

// The pattern takes exactly two characters after the slash: "diag/0A" matches, "diag/0A1" does
// not.
CmdInfo_GetUnitDiag::CmdInfo_GetUnitDiag(uint16_t commandCode)
    : CommandInfo(commandCode, "diag/[unit]", "diag/..") {
    MakeReplyCheckList();
}

bool CmdInfo_GetUnitDiag::MakeParam(const CmdParamMap& cmdParams) {
    return MakeUnitParam(cmdParams);
}

bool CmdInfo_GetUnitDiag::HasDataForDataMgr(const MemValSet* /*body*/, int /*bodyCount*/) const {
    return true;
}

void CmdInfo_GetUnitDiag::MakeReplyCheckList() {
    AddReplyCheck("/cmd", kKindResult, 0);
    AddReplyCheck("/cmd/unit", kKindHexFixed, 2);
    AddReplyCheck("/cmd/data", kKindHexFixed, 4);
}
