/*
 * Asks for the switch setting with a fixed path and no parameters; the reply must carry both
 * members declared below and goes to the hub.
 */
#include "comm/webapi/CmdInfo_GetSlaveSwich.h"

CmdInfo_GetSlaveSwich::CmdInfo_GetSlaveSwich(uint16_t commandCode)
    : CommandInfo(commandCode, "dipsw", "dipsw") {
    MakeReplyCheckList();
}

bool CmdInfo_GetSlaveSwich::MakeParam(const CmdParamMap& /*cmdParams*/) {
    return true;
}

bool CmdInfo_GetSlaveSwich::HasDataForDataMgr(const MemValSet* /*body*/, int /*bodyCount*/) const {
    return true;
}

void CmdInfo_GetSlaveSwich::MakeReplyCheckList() {
    AddReplyCheck("/cmd", kKindResult, 0);
    AddReplyCheck("/cmd/data", kKindHexFixed, 8);
}
