/*
 * Requests a page of the error log by position and request number, both written into the path as
 * hexadecimal text. When the station answers with status 400 or 500, ConvertReply adds the members
 * of an empty page, taking the position back out of the request path because the status reply does
 * not supply it.
 */
#include "comm/webapi/CmdInfo_GetLogData.h"

#include "comm/serial/trace/DebugTrace.h"

namespace {

// The first member named "code" decides; a reply without one is no failed status.
bool IsFailedStatus(const MemValSet* reply, int replyCount) {
    for (int i = 0; i < replyCount; ++i) {
        if (std::string_view(reply[i].szMember) != "code") continue;
        const std::string_view value = reply[i].szValue;
        return value == "500" || value == "400";
    }
    return false;
}

}  // namespace

CmdInfo_GetLogData::CmdInfo_GetLogData(uint16_t commandCode)
    : CommandInfo(commandCode, "log/[pos]/[req]", "log/.*/.*") {
    MakeReplyCheckList();
}

bool CmdInfo_GetLogData::MakeParam(const CmdParamMap& cmdParams) {
    const std::string* req = FindMember(cmdParams, "Req");
    // Pos is looked up once Req is found, so the one null test below covers either of them
    // missing.
    const std::string* pos = req ? FindMember(cmdParams, "Pos") : nullptr;
    if (pos == nullptr) return false;
    return SetParam("req", "%02X", static_cast<unsigned>(ReadHexNumber(*req) & 0xFF)) &&
           SetParam("pos", "%04X", static_cast<unsigned>(ReadHexNumber(*pos) & 0xFF));
}

bool CmdInfo_GetLogData::HasDataForDataMgr(const MemValSet* /*body*/, int /*bodyCount*/) const {
    return true;
}

bool CmdInfo_GetLogData::ConvertReply(MemValSet (&out)[CCmdCheck::kMaxSets], int& outCount,
                                      std::string_view requestPath, const MemValSet* body, int bodyCount,
                                      const MemValSet* reply, int replyCount) {
    if (!CommandInfo::ConvertReply(out, outCount, requestPath, body, bodyCount, reply, replyCount))
        return false;
    if (!IsFailedStatus(reply, replyCount)) return true;
    // Room for both sets is tested before the first is added, so that a POS never goes out without
    // its NUM.
    if (outCount + 2 > CCmdCheck::kMaxSets) {
        DebugTraceW("CmdInfo_GetLogData::ConvertReply no room for POS and NUM\r\n");
        return false;
    }
    const size_t logAt = requestPath.find("log/");
    // Relies on MakeParam writing the position as four digits: "log/0012/01" gives "0012". A path
    // without "log/" gives an empty position.
    const std::string_view pos =
        logAt == std::string_view::npos ? std::string_view("") : requestPath.substr(logAt + 4).substr(0, 4);
    out[outCount++].SetMemVal("POS", pos);
    out[outCount++].SetMemVal("NUM", "00");
    return true;
}

void CmdInfo_GetLogData::MakeReplyCheckList() {
    AddReplyCheck("/cmd", kKindResult, 0);
    AddReplyCheck("/cmd/pos", kKindHexFixed, 4);
    AddReplyCheck("/cmd/req", kKindHexFixed, 2);
    AddReplyCheck("/cmd/num", kKindHexFixed, 2);
    AddReplyCheck("/cmd/data", kKindHexList, 32);
}
