/*
 * Reads a unit's settings by putting the unit number in the path and handing the reply to the hub.
 */
#include "comm/webapi/CmdInfo_GetUnitConf.h"

// The pattern ".*" takes a unit text of any length, even none, so "config/0A" and "config/" both
// match.
CmdInfo_GetUnitConf::CmdInfo_GetUnitConf(uint16_t commandCode)
    : CommandInfo(commandCode, "config/[unit]", "config/.*") {
    MakeReplyCheckList();
}

bool CmdInfo_GetUnitConf::MakeParam(const CmdParamMap& cmdParams) {
    return MakeUnitParam(cmdParams);
}

bool CmdInfo_GetUnitConf::HasDataForDataMgr(const MemValSet* /*body*/, int /*bodyCount*/) const {
    return true;
}

void CmdInfo_GetUnitConf::MakeReplyCheckList() {
    AddReplyCheck("/cmd", kKindResult, 0);
    AddReplyCheck("/cmd/unit", kKindHexFixed, 2);
    AddReplyCheck("/cmd/len", kKindHexFixed, 4);
    AddReplyCheck("/cmd/pos", kKindHexFixed, 4);
    AddReplyCheck("/cmd/data", kKindHexAny, 0);
}
