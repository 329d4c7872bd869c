/*
 * Passes a caller-supplied message through to one unit and labels the answer for the hub.
 * MakeParam turns the command parameters into request members; once the reply is in,
 * HasDataForDataMgr and ConvertReply look at the request body again, since the reply alone does
 * not decide the hand-over or supply the labels.
 */
#include "comm/webapi/CmdInfo_SendAnyMail.h"

#include "comm/serial/trace/DebugTrace.h"

namespace {

// Up to length characters from offset on; shorter or empty when the text ends first.
std::string_view Piece(std::string_view text, size_t offset, size_t length) {
    // The test is needed because substr throws when the offset lies beyond the end.
    return offset < text.size() ? text.substr(offset, length) : std::string_view("");
}

}  // namespace

CmdInfo_SendAnyMail::CmdInfo_SendAnyMail(uint16_t commandCode)
    : CommandInfo(commandCode, "direct", "direct") {
    MakeReplyCheckList();
}

bool CmdInfo_SendAnyMail::MakeParam(const CmdParamMap& cmdParams) {
    // Each lookup runs only if the one before succeeded, so a non-null data2 proves that all five
    // were found before params is touched.
    const std::string* unit = FindMember(cmdParams, "Unit");
    const std::string* len = unit ? FindMember(cmdParams, "Len") : nullptr;
    const std::string* data = len ? FindMember(cmdParams, "DATA") : nullptr;
    const std::string* res = data ? FindMember(cmdParams, "RES") : nullptr;
    const std::string* data2 = res ? FindMember(cmdParams, "DATA2") : nullptr;
    if (data2 == nullptr) return false;
    return SetParam("unit", "%02X", static_cast<unsigned>(ReadHexNumber(*unit) & 0xFF)) &&
           SetParam("len", "%04X", static_cast<unsigned>(ReadHexNumber(*len) & 0xFFFF)) &&
           SetParam("data", "%s", data->c_str()) && SetParam("data2", "%s", data2->c_str()) &&
           SetParam("res", "%s", res->c_str());
}

bool CmdInfo_SendAnyMail::HasDataForDataMgr(const MemValSet* body, int bodyCount) const {
    for (int i = 0; i < bodyCount; ++i) {
        // The comparison is exact: "off" in lower case still counts as wanting the answer.
        if (std::string_view(body[i].szMember) == "res") return std::string_view(body[i].szValue) != "OFF";
    }
    return false;
}

bool CmdInfo_SendAnyMail::ConvertReply(MemValSet (&out)[CCmdCheck::kMaxSets], int& outCount,
                                       std::string_view requestPath, const MemValSet* body, int bodyCount,
                                       const MemValSet* reply, int replyCount) {
    // The base fills the table first and sets outCount; the extra records are appended behind its
    // own.
    if (!CommandInfo::ConvertReply(out, outCount, requestPath, body, bodyCount, reply, replyCount))
        return false;
    for (int i = 0; i < bodyCount; ++i) {
        if (std::string_view(body[i].szMember) != "data") continue;
        // Both records must fit, so neither is written without the other.
        if (outCount + 2 > CCmdCheck::kMaxSets) {
            DebugTraceW("CmdInfo_SendAnyMail::ConvertReply no room for INDEX and SUBINDEX\r\n");
            return false;
        }
        const std::string_view data = body[i].szValue;
        // For "010203040506" INDEX is "0405" and SUBINDEX is "06"; a shorter text gives shorter or
        // empty values.
        out[outCount++].SetMemVal("INDEX", Piece(data, 6, 4));
        out[outCount++].SetMemVal("SUBINDEX", Piece(data, 10, 2));
    }
    return true;
}

int32_t CmdInfo_SendAnyMail::GetTimeout() const {
    return kTimeoutMs;
}

void CmdInfo_SendAnyMail::MakeReplyCheckList() {
    AddReplyCheck("/cmd", kKindResult, 0);
    AddReplyCheck("/cmd/unit", kKindHexFixed, 2);
}
