/*
 * Asks for the diagnosis of the manifold as a whole: the path names no unit, so MakeParam ignores
 * its parameters and succeeds. HasDataForDataMgr holds whatever the body.
 */
#include "comm/webapi/CmdInfo_GetManifoldDiag.h"

CmdInfo_GetManifoldDiag::CmdInfo_GetManifoldDiag(uint16_t commandCode)
    : CommandInfo(commandCode, "diag", "diag") {
    MakeReplyCheckList();
}

bool CmdInfo_GetManifoldDiag::MakeParam(const CmdParamMap& /*cmdParams*/) {
    return true;
}

bool CmdInfo_GetManifoldDiag::HasDataForDataMgr(const MemValSet* /*body*/, int /*bodyCount*/) const {
    return true;
}

void CmdInfo_GetManifoldDiag::MakeReplyCheckList() {
    AddReplyCheck("/cmd", kKindResult, 0);
    AddReplyCheck("/cmd/data", kKindHexFixed, 2);
}
