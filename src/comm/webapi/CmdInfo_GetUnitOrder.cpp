#include "comm/webapi/CmdInfo_GetUnitOrder.h"

CmdInfo_GetUnitOrder::CmdInfo_GetUnitOrder(uint16_t commandCode)
    : CommandInfo(commandCode, "order", "order") {
    MakeReplyCheckList();
}

bool CmdInfo_GetUnitOrder::MakeParam(const CmdParamMap& /*cmdParams*/) {
    return true;
}

bool CmdInfo_GetUnitOrder::HasDataForDataMgr(const MemValSet* /*body*/, int /*bodyCount*/) const {
    return true;
}

void CmdInfo_GetUnitOrder::MakeReplyCheckList() {
    AddReplyCheck("/cmd", kKindResult, 0);
    // A station without units sends an empty list.
    AddReplyCheck("/cmd/data", kKindHexListOrEmpty, 10);
}
