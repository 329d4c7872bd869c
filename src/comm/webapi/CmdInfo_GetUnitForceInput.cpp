/*
 * Reads the input force state of the unit named in the path and hands it to the hub.
 */
#include "comm/webapi/CmdInfo_GetUnitForceInput.h"

CmdInfo_GetUnitForceInput::CmdInfo_GetUnitForceInput(uint16_t commandCode)
    : CommandInfo(commandCode, "force/monitor/in/[unit]", "force/monitor/in/.*") {
    MakeReplyCheckList();
}

bool CmdInfo_GetUnitForceInput::MakeParam(const CmdParamMap& cmdParams) {
    return MakeUnitParam(cmdParams);
}

bool CmdInfo_GetUnitForceInput::HasDataForDataMgr(const MemValSet* /*body*/, int /*bodyCount*/) const {
    return true;
}

// Both data members use the default pattern eREQUIRED, so neither is declared as optional.
void CmdInfo_GetUnitForceInput::MakeReplyCheckList() {
    AddReplyCheck("/cmd", kKindResult, 0);
    AddReplyCheck("/cmd/data", kKindHexAny, 0);
    AddReplyCheck("/cmd/data2", kKindHexAny, 0);
}
