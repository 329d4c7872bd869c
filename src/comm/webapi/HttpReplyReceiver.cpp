#include "comm/webapi/HttpReplyReceiver.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/webapi/HttpTraceMask.h"

namespace {

// The flattened JSON body of a request; empty for a GET.
struct RequestTable {
    MemValSet sets[CCmdCheck::kMaxSets];
    int count = 0;
};

bool FlattenRequest(const HttpRequestRecord& request, RequestTable& table) {
    table.count = 0;
    return request.text.empty() || JsonReplyChecker::Flatten(request.text, table.sets, table.count);
}

// The settings and forced I/O writes, each to one unit, which their reply tables name.
constexpr uint16_t kUnitWriteCodes[] = {0x3110, 0x5121, 0x5122};
// The clock, error log and latch writes are answered too; they name no unit.
constexpr uint16_t kAnsweredWriteCodes[] = {0x3110, 0x5121, 0x5122, 0x0100, 0x4100, 0x1100};
constexpr uint16_t kSendMailCode = 0xE210;

// The status code of a raw header block ("HTTP/1.1 500 ..."); 0 when it has none.
int StatusOf(const std::string& headers) {
    const size_t space = headers.find(' ');
    if (headers.rfind("HTTP/", 0) != 0 || space == std::string::npos) return 0;
    int status = 0;
    const char* first = headers.data() + space + 1;
    const auto [end, error] = std::from_chars(first, headers.data() + headers.size(), status);
    return error == std::errc() && end - first == 3 ? status : 0;
}

// The last path segment of a write's URL: the unit, as hexadecimal digits.
std::string UnitOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

// The value of a member of a flattened request body; empty when it has none.
std::string_view BodyMember(const RequestTable& table, std::string_view member) {
    for (int i = 0; i < table.count; ++i)
        if (member == table.sets[i].szMember) return table.sets[i].szValue;
    return {};
}

// A data request whose reply the hub reads, unless the command takes a status as its answer.
bool AwaitsDataForHub(const CommandInfo& info, const HttpRequestRecord& request) {
    RequestTable table;
    return !info.TakesStatusReply() && FlattenRequest(request, table) && info.HasDataForDataMgr(table.sets, table.count);
}

}  // namespace

uint16_t HttpReplyReceiver::FindCode(const std::string& path, const std::string& method) const {
    std::vector<uint16_t> matches;
    for (const auto& [code, info] : m_commands) {
        if (info->IsMatchUrl(path)) matches.push_back(code);
    }
    if (matches.empty()) return kNoCode;
    // The one shared resource is read with GET (the lower code) and written with POST.
    return matches.size() > 1 && method == "POST" ? matches[1] : matches[0];
}

bool HttpReplyReceiver::IsUnitMail(const HttpRequestRecord& request) const {
    return FindCode(request.url, request.method) == kSendMailCode;
}

HttpReplyReceiver::CheckResult HttpReplyReceiver::CheckReply(uint16_t code,
                                                             const JsonReplyChecker::ParsedReply& body) const {
    const auto found = m_commands.find(code);
    if (found == m_commands.end()) return CheckResult::Failed;
    CheckResult result = CheckResult::Passed;
    const std::vector<SetTypeInfo>& checks = found->second->GetReplyCheckList();
    for (const SetTypeInfo& entry : checks) {
        if (LeftOutWithItsPattern(checks, entry, body) || m_checker.CheckEntry(body, entry)) continue;
        if (!PassesStatusChecks(body)) {
            DebugTrace("コマンドの受信NG\r\n");
            return CheckResult::Failed;
        }
        result = CheckResult::StatusInstead;
    }
    DebugTrace("コマンドの受信OKだった\r\n");
    return result;
}

bool HttpReplyReceiver::LeftOutWithItsPattern(const std::vector<SetTypeInfo>& checks, const SetTypeInfo& entry,
                                              const JsonReplyChecker::ParsedReply& body) {
    if (entry.ePattern == eREQUIRED) return false;
    return std::all_of(checks.begin(), checks.end(), [&](const SetTypeInfo& other) {
        return other.ePattern != entry.ePattern || JsonReplyChecker::IsAbsent(body, other);
    });
}

bool HttpReplyReceiver::PassesStatusChecks(const JsonReplyChecker::ParsedReply& body) const {
    for (const SetTypeInfo& entry : CommandInfo::MakeStatusCheckList()) {
        if (!m_checker.CheckEntry(body, entry)) {
            DebugTrace("コマンドの受信　ステータスNG\r\n");
            return false;
        }
    }
    return true;
}

bool HttpReplyReceiver::Convert(uint16_t code, const HttpRequestRecord& request,
                                const JsonReplyChecker::ParsedReply& body, MemValSet (&out)[CCmdCheck::kMaxSets],
                                int& count) const {
    count = 0;
    const auto found = m_commands.find(code);
    if (found == m_commands.end()) return false;
    CommandInfo& info = *found->second;
    RequestTable requestTable;
    if (!FlattenRequest(request, requestTable)) return false;
    if (!info.HasDataForDataMgr(requestTable.sets, requestTable.count)) {
        DebugTrace("データ管理に渡すようなデータでは無かった\r\n");
        return true;
    }
    MemValSet replyTable[CCmdCheck::kMaxSets];
    int replyCount = 0;
    if (!m_checker.Flatten(body, replyTable, replyCount)) return false;
    return info.ConvertReply(out, count, request.url, requestTable.sets, requestTable.count, replyTable, replyCount);
}

bool HttpReplyReceiver::CarriesUnit(uint16_t code) {
    return std::find(std::begin(kUnitWriteCodes), std::end(kUnitWriteCodes), code) !=
           std::end(kUnitWriteCodes);
}

bool HttpReplyReceiver::IsAnsweredWrite(uint16_t code) {
    return std::find(std::begin(kAnsweredWriteCodes), std::end(kAnsweredWriteCodes), code) !=
           std::end(kAnsweredWriteCodes);
}

bool HttpReplyReceiver::HandOverWriteAnswer(uint16_t code, const HttpRequestRecord& request, const char* result,
                                            CComToDataIF* hub, int status) {
    char codeText[5] = {};
    std::snprintf(codeText, sizeof codeText, "%04X", code);
    // The clock's, the error log's and the latch's writes name no unit.
    MemValSet table[4];
    int count = 0;
    bool built = table[count++].SetMemVal("CMD", codeText);
    if (CarriesUnit(code)) built = built && table[count++].SetMemVal("UNIT", UnitOf(request.url));
    built = built && table[count++].SetMemVal("RES", result);
    if (status != 0) built = built && table[count++].SetMemVal(CComToDataIF::kHttpStatusMember, std::to_string(status));
    if (!built) return false;
    // The hub stores nothing of a taken write but the answer itself, as for the reply line.
    if (hub != nullptr) hub->ReceiveReply(table, count);
    return true;
}

bool HttpReplyReceiver::HandOverRefusedWrite(uint16_t code, const HttpRequestRecord& reply,
                                             const HttpRequestRecord& request, CComToDataIF* hub) {
    const int status = StatusOf(reply.url);
    if (!IsAnsweredWrite(code) || status < 400) return false;
    char codeText[5] = {};
    std::snprintf(codeText, sizeof codeText, "%04X", code);
    LogManager::GetInstance().SetComError(codeText, ComErrInfo::kNoUnit, ComErrInfo::kResultNg);
    DebugTrace("書き込みがHTTPエラー %d で拒否された データ管理に知らせる\r\n", status);
    return hub != nullptr && HandOverWriteAnswer(code, request, "NG", hub, status);
}

bool HttpReplyReceiver::HandOverMailAnswer(const HttpRequestRecord& request, int status, CComToDataIF* hub,
                                           bool statusInstead) {
    RequestTable body;
    if (!FlattenRequest(request, body)) return false;
    const bool refused = status >= 400 || statusInstead;
    MemValSet table[8];
    int count = 0;
    bool built = table[count++].SetMemVal("CMD", "E210") && table[count++].SetMemVal("UNIT", BodyMember(body, "unit")) &&
                 table[count++].SetMemVal("RES", refused ? "NG" : "OK");
    if (refused) built = built && table[count++].SetMemVal(CComToDataIF::kHttpStatusMember, std::to_string(status));
    // The mail in hexadecimal: its kind's two letters first; for an ISDU request ("IS") the port with
    // the write flag, the index and the subindex follow. A refusal names the mail it refuses.
    const std::string_view mail = BodyMember(body, "data");
    if (refused && mail.size() >= 4) built = built && table[count++].SetMemVal("MAIL", mail.substr(0, 4));
    if (refused && mail.starts_with("4953") && mail.size() >= 12) {
        built = built && table[count++].SetMemVal("PORT", mail.substr(4, 2)) &&
                table[count++].SetMemVal("INDEX", mail.substr(6, 4)) &&
                table[count++].SetMemVal("SUBINDEX", mail.substr(10, 2));
    }
    if (!built) return false;
    if (refused) {
        LogManager::GetInstance().SetComError("E210", ComErrInfo::kNoUnit, ComErrInfo::kResultNg);
        DebugTrace("メールがHTTPエラー %d で拒否された データ管理に知らせる\r\n", status);
    }
    return hub != nullptr && hub->ReceiveReply(table, count);
}

bool HttpReplyReceiver::HandOverUnreadableMailAnswer(const HttpRequestRecord& request, CComToDataIF* hub) {
    RequestTable body;
    if (!FlattenRequest(request, body)) return false;
    MemValSet table[3];
    if (!table[0].SetMemVal("CMD", "E210") || !table[1].SetMemVal("UNIT", BodyMember(body, "unit")) ||
        !table[2].SetMemVal("RES", CComToDataIF::kUnreadableResult)) {
        return false;
    }
    return hub != nullptr && hub->ReceiveReply(table, 3);
}

bool HttpReplyReceiver::HandOver(const HttpRequestRecord& reply, const HttpRequestRecord& request,
                                 CComToDataIF* hub) const {
    const uint16_t code = FindCode(request.url, request.method);
    if (HandOverRefusedWrite(code, reply, request, hub)) return true;
    if (!HandOverData(code, reply, request, hub)) {
        // The write's reply came, so no other will: waited for still, it would hold back every
        // refusal told after it for as long as the link lasts.
        if (IsAnsweredWrite(code)) {
            DebugTrace("書き込みの応答を読めなかった 応答として知らせる\r\n");
            HandOverWriteAnswer(code, request, CComToDataIF::kUnreadableResult, hub);
        }
        // Likewise a mail: the window that sent it would otherwise wait for an answer that never comes.
        if (code == kSendMailCode) {
            DebugTrace("メールの応答を読めなかった 応答として知らせる\r\n");
            HandOverUnreadableMailAnswer(request, hub);
        }
        return false;
    }
    return !IsAnsweredWrite(code) || HandOverWriteAnswer(code, request, "OK", hub);
}

bool HttpReplyReceiver::HandOverData(uint16_t code, const HttpRequestRecord& reply, const HttpRequestRecord& request,
                                     CComToDataIF* hub) const {
    if (code == kSendMailCode && StatusOf(reply.url) >= 400) return HandOverMailAnswer(request, StatusOf(reply.url), hub);
    bool failureTold = false;
    const auto tellFailedRead = [&](ReadFailure why) {
        if (failureTold || hub == nullptr || code == kNoCode) return;
        failureTold = true;
        hub->ReceiveFailedRead(code, why);
    };
    // An error status outweighs whatever body came with it.
    if (StatusOf(reply.url) >= 400) tellFailedRead(ReadFailure::ErrorStatus);
    if (reply.text.empty()) return true;
    if (IsDebugTraceOn()) DebugTrace("%04X : %s\r\n", code, HttpTraceMask::MaskBody(reply.text).c_str());
    const JsonReplyChecker::ParsedReply body = JsonReplyChecker::ParseReply(reply.text);
    const CheckResult checked = CheckReply(code, body);
    if (checked == CheckResult::Failed) {
        DebugTrace("解析する NG\r\n");
        tellFailedRead(ReadFailure::Unreadable);
        return false;
    }
    if (checked == CheckResult::StatusInstead && AwaitsDataForHub(*m_commands.at(code), request)) {
        // A mail answered so has had its answer, the station's error: waited for still, it would
        // hold back every refusal told after it for as long as the link lasts.
        if (code == kSendMailCode) return HandOverMailAnswer(request, StatusOf(reply.url), hub, /*statusInstead=*/true);
        tellFailedRead(ReadFailure::ErrorStatus);
        // The station answered a data request with its status alone: converting that would
        // write zeros over the data the hub holds, so it goes down as the station's error.
        char codeText[5] = {};
        std::snprintf(codeText, sizeof codeText, "%04X", code);
        LogManager::GetInstance().SetComError(codeText, ComErrInfo::kNoUnit, ComErrInfo::kResultNg);
        DebugTrace("データの代わりにステータスが返った データ管理に渡さない\r\n");
        return true;
    }
    MemValSet table[CCmdCheck::kMaxSets];
    int count = 0;
    if (!Convert(code, request, body, table, count)) {
        DebugTrace("データ管理に渡す用の変換 NG\r\n");
        tellFailedRead(ReadFailure::Unreadable);
        return false;
    }
    DebugTrace("データ管理に渡す用の変換 OK\r\n");
    // A mail answered without a reply mail is still an answer: the hub counts it.
    if (count == 0 && code == kSendMailCode) return HandOverMailAnswer(request, StatusOf(reply.url), hub);
    if (count != 0 && (hub == nullptr || !hub->ReceiveReply(table, count))) {
        DebugTrace("データ管理に渡す NG \r\n");
        return false;
    }
    DebugTrace("データ管理に渡した\r\n");
    return true;
}
