/*
 * Asks for the channel diagnosis on a path that names the unit, and lists what the reply must
 * hold: a result, the unit and the data.
 */
#include "comm/webapi/CmdInfo_GetCHDiag.h"

CmdInfo_GetCHDiag::CmdInfo_GetCHDiag(uint16_t commandCode)
    : CommandInfo(commandCode, "diag/[unit]/ch", "diag/.*/ch") {
    // Called here because a virtual call in the base constructor would not reach this class's
    // list.
    MakeReplyCheckList();
}

bool CmdInfo_GetCHDiag::MakeParam(const CmdParamMap& cmdParams) {
    return MakeUnitParam(cmdParams);
}

bool CmdInfo_GetCHDiag::HasDataForDataMgr(const MemValSet* /*body*/, int /*bodyCount*/) const {
    return true;
}

void CmdInfo_GetCHDiag::MakeReplyCheckList() {
    AddReplyCheck("/cmd", kKindResult, 0);
    AddReplyCheck("/cmd/unit", kKindHexFixed, 2);
    AddReplyCheck("/cmd/data", kKindHexList, 4);
}
