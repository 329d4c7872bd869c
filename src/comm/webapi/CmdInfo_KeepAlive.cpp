/*
 * Sends the current time as the request's "data" and expects a plain status back.
 */
#include "comm/webapi/CmdInfo_KeepAlive.h"

#include "comm/serial/commands/KeepAlive.h"
#include "platform/Clock.h"

CmdInfo_KeepAlive::CmdInfo_KeepAlive(uint16_t commandCode)
    : CommandInfo(commandCode, "keepalive", "keepalive") {
    MakeReplyCheckList();
}

bool CmdInfo_KeepAlive::MakeParam(const CmdParamMap& /*cmdParams*/) {
    // The clock is read anew on each call, replacing the previous text.
    return SetParam("data", "%s", KeepAlive::DataText(platform::Clock::Now()).c_str());
}

void CmdInfo_KeepAlive::MakeReplyCheckList() {
    AddStatusReplyChecks();
}
