#include "comm/webapi/CmdInfo_GetPrcData.h"

CmdInfo_GetPrcData::CmdInfo_GetPrcData(uint16_t commandCode)
    : CommandInfo(commandCode, "procdata", "procdata") {
    MakeReplyCheckList();
}

bool CmdInfo_GetPrcData::MakeParam(const CmdParamMap& /*cmdParams*/) {
    return true;
}

bool CmdInfo_GetPrcData::HasDataForDataMgr(const MemValSet* /*body*/, int /*bodyCount*/) const {
    return true;
}

void CmdInfo_GetPrcData::MakeReplyCheckList() {
    AddReplyCheck("/cmd", kKindResult, 0);
    // A station whose units have no process bytes sends neither image.
    constexpr SETCMBIPTN_ENUM kBothImages = static_cast<SETCMBIPTN_ENUM>(3);
    AddReplyCheck("/cmd/data", kKindHexAny, 0, kBothImages);
    AddReplyCheck("/cmd/data2", kKindHexAny, 0, kBothImages);
}
