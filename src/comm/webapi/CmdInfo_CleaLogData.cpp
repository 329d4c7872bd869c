/*
 * Clears the log through a fixed path; MakeParam has nothing to fill in and accepts any
 * parameters.
 */
#include "comm/webapi/CmdInfo_CleaLogData.h"

CmdInfo_CleaLogData::CmdInfo_CleaLogData(uint16_t commandCode)
    : CommandInfo(commandCode, "log/clear", "log/clear") {
    MakeReplyCheckList();
}

bool CmdInfo_CleaLogData::MakeParam(const CmdParamMap& /*cmdParams*/) {
    return true;
}

void CmdInfo_CleaLogData::MakeReplyCheckList() {
    AddStatusReplyChecks();
}
