/*
 * Collects a command's sets and renders them as checksummed lines for the send record. The
 * constructor puts CMD first, a subclass's MakeSets appends the rest, and MakeLine or MakeLines
 * then writes the text and cuts the list back to CMD. That cut lets one object build request after
 * request. If MakeSets fails halfway, the sets it has added stay until CutBackToCmd is called.
 */
#include "comm/serial/commands/CMakeCmd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/LogManager.h"

namespace {

// The bounded length also copes with a field filled to its last byte without a terminator.
std::string_view MemberOf(const MemValSet& set) {
    return {set.szMember, strnlen(set.szMember, MemValSet::kMemberSize)};
}

std::string_view ValueOf(const MemValSet& set) {
    return {set.szValue, strnlen(set.szValue, MemValSet::kValueSize)};
}

void AppendSet(std::string& text, const MemValSet& set) {
    text += MemberOf(set);
    text += ':';
    text += ValueOf(set);
    text += ',';
}

// Appends the checksum set and CR LF; false when the finished line is too long.
bool CloseLine(std::string& text) {
    char sum[16] = {};
    // The sum covers all text before "SUM:", separators included: "A:1," adds 41+3A+31+2C to D8
    // and ends as "SUM:D8".
    std::snprintf(sum, sizeof(sum), "SUM:%02X\r\n", CMakeCmd::CalcSum(text));
    text += sum;
    return text.size() <= CMakeCmd::kMaxLineLength;
}

}  // namespace

uint8_t CMakeCmd::CalcSum(std::string_view text) {
    uint8_t sum = 0;
    for (const char c : text) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
    return sum;
}

std::optional<std::string> CMakeCmd::BuildLine(const std::vector<MemValSet>& sets) {
    std::string line;
    for (const MemValSet& set : sets) AppendSet(line, set);
    if (!CloseLine(line)) return std::nullopt;
    return line;
}

std::optional<std::vector<std::string>> CMakeCmd::BuildLines(const std::vector<MemValSet>& sets) {
    std::vector<std::string> lines;
    std::string current;
    for (const MemValSet& set : sets) {
        if (MemberOf(set) != "END") {
            AppendSet(current, set);
            continue;
        }
        // One line that is too long refuses the whole request, so no partial block is returned.
        if (!CloseLine(current)) return std::nullopt;
        lines.push_back(std::move(current));
        // A moved-from string has unspecified content, so it is cleared before the next group.
        current.clear();
    }
    return lines;
}

CMakeCmd::CMakeCmd(uint16_t wCode) {
    m_infoTemplate.nRemainReplies = 1;
    m_infoTemplate.dwTimeoutMs = SendCmdInfo::kDefaultTimeoutMs;
    AddHex("CMD", wCode, 4);
}

bool CMakeCmd::MakeLine(SendCmdInfo& record) {
    // The list is empty only if the constructor could not add the CMD set.
    if (m_vecSet.empty()) {
        DebugTrace("コマンド作れなかった");
        return false;
    }
    // This overwrites every field the caller had set in the record, and does so even when the line
    // is then refused.
    record = m_infoTemplate;
    const std::optional<std::string> line = BuildLine(m_vecSet);
    // Cut back before the result is checked, so that a refused line leaves no sets for the next
    // build.
    CutBackToCmd();
    if (!line) {
        DebugTrace("CMakeCmd::MakeLine: line over %zu characters refused\r\n", kMaxLineLength);
        return false;
    }
    return CopyLineText(record, *line);
}

// Unlike MakeLine, this does not use the template: reply count and timeout are those of the record
// passed in.
bool CMakeCmd::MakeLines(std::vector<SendCmdInfo>& following, SendCmdInfo& record) {
    LogManager::GetInstance().m_transferState = LogManager::kTransferBuilt;
    const std::optional<std::vector<std::string>> lines = BuildLines(m_vecSet);
    CutBackToCmd();
    if (!lines || lines->empty()) {
        DebugTrace("CMakeCmd::MakeLines: lines refused\r\n");
        return false;
    }
    // Written lines are never longer than a record holds, so the copies cannot fail.
    const SendCmdInfo initial = record;
    for (size_t index = 1; index < lines->size(); ++index) {
        SendCmdInfo line = initial;
        CopyLineText(line, (*lines)[index]);
        line.bFollowsLine = true;
        following.push_back(line);
    }
    return CopyLineText(record, lines->front());
}

void CMakeCmd::CutBackToCmd() {
    // The size check matters: resizing an empty list to 1 would add a blank set in the place of
    // CMD.
    if (m_vecSet.size() > 1) m_vecSet.resize(1);
}

bool CMakeCmd::CopyLineText(SendCmdInfo& record, std::string_view text) {
    if (text.size() > kMaxLineLength) {
        DebugTrace("CMakeCmd::CopyLineText: %zu characters do not fit\r\n", text.size());
        return false;
    }
    // With the terminator, szLine must hold at least kMaxLineLength + 1 bytes.
    std::memcpy(record.szLine, text.data(), text.size());
    record.szLine[text.size()] = '\0';
    return true;
}

// Only the presence of the keys is tested; a key with empty text passes.
bool CMakeCmd::HasParams(const CmdParamMap& params, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (params.find(key) == params.end()) return false;
    }
    return true;
}

std::string CMakeCmd::ParamText(const CmdParamMap& params, const char* key) {
    const auto found = params.find(key);
    return found == params.end() ? std::string() : found->second;
}

long CMakeCmd::ParamNumber(const CmdParamMap& params, const char* key, int base) {
    return std::strtol(ParamText(params, key).c_str(), nullptr, base);
}

// A refused set is not added, but the sets before it stay in the list.
bool CMakeCmd::AddSet(std::string_view member, std::string_view value) {
    MemValSet set;
    if (!set.SetMemVal(member, value)) return false;
    m_vecSet.push_back(set);
    return true;
}

bool CMakeCmd::AddSetIfNotEmpty(std::string_view member, std::string_view value) {
    // Leaving out an empty value counts as success, so it does not break a chain of && calls.
    return value.empty() || AddSet(member, value);
}

bool CMakeCmd::AddHex(std::string_view member, uint32_t value, int digits) {
    char text[16];
    // The width is a minimum: 0x123 with two digits gives "123". Callers that need a fixed width
    // narrow the value first.
    std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
    return AddSet(member, text);
}

bool CMakeCmd::AddCnt(uint8_t cnt) { return AddHex("CNT", cnt, 2); }

bool CMakeCmd::AddUnit(const CmdParamMap& params) {
    // The cast keeps the low eight bits: "1F" is sent as 1F, "101" as 01.
    return AddHex("UNIT", static_cast<uint8_t>(ParamNumber(params, "Unit")), 2);
}

bool CMakeCmd::AddBytePos(const CmdParamMap& params) {
    // "A" is sent as 000A; the upper two digits are always 00.
    return AddHex("POS", static_cast<uint8_t>(ParamNumber(params, "Pos")), 4);
}

bool CMakeCmd::MakeUnitSets(uint8_t cnt, const CmdParamMap& params) {
    return HasParams(params, {"Unit"}) && AddCnt(cnt) && AddUnit(params);
}

// Only BuildLines treats END as a separator; BuildLine would write it out as an ordinary set.
bool CMakeCmd::AddLineEnd() { return AddSet("END", ""); }

// This must run before MakeLine copies the template to affect the request being built.
void CMakeCmd::SetReplyExpectation(int32_t replies) { m_infoTemplate.nRemainReplies = replies; }

void CMakeCmd::SetTimeout(uint32_t timeoutMs) { m_infoTemplate.dwTimeoutMs = timeoutMs; }
