/*
 * Asks on a fixed path which units allow their outputs to be forced; MakeParam ignores its
 * parameters and succeeds. The reply needs a result and an array under its data member.
 */
#include "comm/webapi/CmdInfo_GetForceEnableOutputUnit.h"
#include "comm/webapi/JsonReplyChecker.h"

CmdInfo_GetForceEnableOutputUnit::CmdInfo_GetForceEnableOutputUnit(uint16_t commandCode)
    : CommandInfo(commandCode, "force/enabled/out", "force/enabled/out") {
    MakeReplyCheckList();
}

bool CmdInfo_GetForceEnableOutputUnit::MakeParam(const CmdParamMap& /*cmdParams*/) {
    return true;
}

bool CmdInfo_GetForceEnableOutputUnit::HasDataForDataMgr(const MemValSet* /*body*/, int /*bodyCount*/) const {
    return true;
}

void CmdInfo_GetForceEnableOutputUnit::MakeReplyCheckList() {
    AddReplyCheck("/cmd", kKindResult, 0);
    AddReplyCheck("/cmd/data", JsonReplyChecker::kKindNonEmptyArray, 0);
}
