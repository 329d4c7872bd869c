/*
 * Requests the checksum list under a fixed path without parameters, hands the reply to the hub and
 * has the list checked as hex with parameter 8.
 */
#include "comm/webapi/CmdInfo_GetUnitCheckSum.h"

CmdInfo_GetUnitCheckSum::CmdInfo_GetUnitCheckSum(uint16_t commandCode)
    : CommandInfo(commandCode, "memsum", "memsum") {
    MakeReplyCheckList();
}

bool CmdInfo_GetUnitCheckSum::MakeParam(const CmdParamMap& /*cmdParams*/) {
    return true;
}

bool CmdInfo_GetUnitCheckSum::HasDataForDataMgr(const MemValSet* /*body*/, int /*bodyCount*/) const {
    return true;
}

void CmdInfo_GetUnitCheckSum::MakeReplyCheckList() {
    AddReplyCheck("/cmd", kKindResult, 0);
    AddReplyCheck("/cmd/data", kKindHexList, 8);
}
