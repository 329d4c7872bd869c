/*
 * Sends a request without parameters and expects a status, which the inherited HasDataForDataMgr
 * keeps from the hub.
 */
#include "comm/webapi/CmdInfo_ResetLatch.h"

CmdInfo_ResetLatch::CmdInfo_ResetLatch(uint16_t commandCode)
    : CommandInfo(commandCode, "latchreset", "latchreset") {
    MakeReplyCheckList();
}

bool CmdInfo_ResetLatch::MakeParam(const CmdParamMap& /*cmdParams*/) {
    return true;
}

void CmdInfo_ResetLatch::MakeReplyCheckList() {
    AddStatusReplyChecks();
}
