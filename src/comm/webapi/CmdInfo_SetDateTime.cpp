/*
 * Passes the caller's date and time text on unchanged under "data" and expects a reply with a data
 * member.
 */
#include "comm/webapi/CmdInfo_SetDateTime.h"

CmdInfo_SetDateTime::CmdInfo_SetDateTime(uint16_t commandCode)
    : CommandInfo(commandCode, "datetime", "datetime") {
    MakeReplyCheckList();
}

bool CmdInfo_SetDateTime::MakeParam(const CmdParamMap& cmdParams) {
    const std::string* data = FindMember(cmdParams, "DATA");
    // A missing or overlong "DATA" ends here, before params is written.
    if (data == nullptr) return false;
    return SetParam("data", "%s", data->c_str());
}

void CmdInfo_SetDateTime::MakeReplyCheckList() {
    AddReplyCheck("/cmd", kKindResult, 0);
    AddReplyCheck("/cmd/data", kKindHexFixed, 12);
}
