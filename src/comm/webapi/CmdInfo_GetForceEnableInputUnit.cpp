/*
 * Asks on a fixed path which units allow their inputs to be forced, so no parameter can make
 * MakeParam fail. The data is checked as an array, not as hexadecimal text.
 */
#include "comm/webapi/CmdInfo_GetForceEnableInputUnit.h"
#include "comm/webapi/JsonReplyChecker.h"

CmdInfo_GetForceEnableInputUnit::CmdInfo_GetForceEnableInputUnit(uint16_t commandCode)
    : CommandInfo(commandCode, "force/enabled/in", "force/enabled/in") {
    MakeReplyCheckList();
}

bool CmdInfo_GetForceEnableInputUnit::MakeParam(const CmdParamMap& /*cmdParams*/) {
    return true;
}

bool CmdInfo_GetForceEnableInputUnit::HasDataForDataMgr(const MemValSet* /*body*/, int /*bodyCount*/) const {
    return true;
}

void CmdInfo_GetForceEnableInputUnit::MakeReplyCheckList() {
    AddReplyCheck("/cmd", kKindResult, 0);
    AddReplyCheck("/cmd/data", JsonReplyChecker::kKindNonEmptyArray, 0);
}
