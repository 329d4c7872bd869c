/*
 * Reads the output force state of the unit named in the path and hands it to the hub.
 */
#include "comm/webapi/CmdInfo_GetUnitForceOutput.h"

// The "out" segment keeps these paths apart from the input command's, as literal pattern
// characters must match exactly.
CmdInfo_GetUnitForceOutput::CmdInfo_GetUnitForceOutput(uint16_t commandCode)
    : CommandInfo(commandCode, "force/monitor/out/[unit]", "force/monitor/out/.*") {
    MakeReplyCheckList();
}

bool CmdInfo_GetUnitForceOutput::MakeParam(const CmdParamMap& cmdParams) {
    return MakeUnitParam(cmdParams);
}

bool CmdInfo_GetUnitForceOutput::HasDataForDataMgr(const MemValSet* /*body*/, int /*bodyCount*/) const {
    return true;
}

void CmdInfo_GetUnitForceOutput::MakeReplyCheckList() {
    AddReplyCheck("/cmd", kKindResult, 0);
    AddReplyCheck("/cmd/data", kKindHexAny, 0);
    AddReplyCheck("/cmd/data2", kKindHexAny, 0);
}
