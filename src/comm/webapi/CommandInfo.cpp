/*
 * Holds what the web-API commands share. Construction stores code, path template and URL pattern,
 * after which the subclass fills its reply checks. For a request, MakeParam writes params through
 * FindMember, ReadHexNumber and SetParam, and GetTemplateAndParams hands them out with the
 * template. For a reply, IsMatchUrl tells whether a path belongs to the command and ConvertReply
 * builds the hub's table. params is per-object state that stays until it is overwritten or Init
 * clears it.
 */
#include "comm/webapi/CommandInfo.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "comm/serial/trace/DebugTrace.h"
#include "comm/webapi/JsonReplyChecker.h"

namespace {

// A nullptr counts as success and keeps the old text; a text that is too long also leaves the
// field untouched.
bool CopyResourceText(char (&field)[CommandInfo::kResourceSize], const char* text) {
    if (text == nullptr) return true;
    const size_t length = std::strlen(text);
    if (length > CommandInfo::kMaxResourceLength) {
        DebugTraceW("CommandInfo::SetResource %s too long\r\n", text);
        return false;
    }
    // The extra byte copies the terminator, for which the limit of 29 in a 30-byte field leaves
    // room.
    std::memcpy(field, text, length + 1);
    return true;
}

// Independent of the locale, and leaves a zero byte as it is, so it can run over a whole character
// array.
char ToUpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr std::string_view kApiRoot = "/api/v1/";

bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}

// The URL patterns are regular expressions of one narrow form: "." stands for any character
// but a line break and ".*" for any run of them; every other character stands for itself.
// Matching that form by hand spares building a regular expression for every command on every
// reply.
bool MatchesUrlPattern(std::string_view pattern, std::string_view text) {
    while (!pattern.empty()) {
        if (pattern.starts_with(".*")) {
            pattern.remove_prefix(2);
            // A closing ".*" takes all the rest, so a single scan for line breaks replaces the
            // trials below.
            if (pattern.empty()) return std::none_of(text.begin(), text.end(), IsLineBreak);
            // Tries runs of growing length, starting with the empty one. Each recursion has used
            // up one ".*", so the depth is bound by the pattern, not by the text.
            for (size_t skipped = 0;; ++skipped) {
                if (MatchesUrlPattern(pattern, text.substr(skipped))) return true;
                // A run can grow neither past the end nor across a line break.
                if (skipped == text.size() || IsLineBreak(text[skipped])) return false;
            }
        }
        if (text.empty()) return false;
        if (pattern.front() == '.' ? IsLineBreak(text.front()) : pattern.front() != text.front()) return false;
        pattern.remove_prefix(1);
        text.remove_prefix(1);
    }
    // Leftover text means no match: the pattern must cover the whole text, not just its start.
    return text.empty();
}

}  // namespace

// Init empties the check list, so a subclass may add its checks only after this constructor has
// run.
CommandInfo::CommandInfo(uint16_t commandCode, const char* templateText, const char* pattern) {
    Init(commandCode);
    SetResource(templateText, pattern);
}

// By default a reply is not handed to the hub; commands that fetch data override this.
bool CommandInfo::HasDataForDataMgr(const MemValSet* /*body*/, int /*bodyCount*/) const {
    return false;
}

bool CommandInfo::ConvertReply(MemValSet (&out)[CCmdCheck::kMaxSets], int& outCount,
                               std::string_view /*requestPath*/, const MemValSet* /*body*/, int /*bodyCount*/,
                               const MemValSet* reply, int replyCount) {
    // Tested before anything is written, so on failure out and outCount are unchanged; zero
    // records are accepted and give an empty table.
    if (replyCount < 0 || replyCount > CCmdCheck::kMaxSets) {
        DebugTraceW("CommandInfo::ConvertReply %d records do not fit\r\n", replyCount);
        return false;
    }
    for (int i = 0; i < replyCount; ++i) {
        out[i] = reply[i];
        for (char& c : out[i].szMember) c = ToUpperAscii(c);
    }
    outCount = replyCount;
    // Must follow the upper-casing, as the names are compared exactly: "cmd" has to be "CMD" by
    // now.
    ReplaceCmdRecord(out, outCount);
    return true;
}

int32_t CommandInfo::GetTimeout() const {
    return kDefaultTimeoutMs;
}

// Placeholders such as "[unit]" are still in the returned text; the copy of params is unaffected
// by later MakeParam calls.
std::string CommandInfo::GetTemplateAndParams(ParamMap& paramsOut) const {
    paramsOut = params;
    return resourceTemplate;
}

std::vector<SetTypeInfo> CommandInfo::MakeStatusCheckList() {
    std::vector<SetTypeInfo> list(3);
    const struct {
        const char* pointer;
        int32_t kind;
        int32_t param;
    } entries[] = {{"/status", kKindResult, 0},
                   {"/status/code", kKindDigitFixed, 3},
                   {"/status/title", JsonReplyChecker::kKindStatusTitle, 0}};
    // The loop runs over the list but also indexes entries, so both must keep the same length.
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].SetMember(entries[i].pointer);
        list[i].nKind = entries[i].kind;
        list[i].nParam = entries[i].param;
    }
    return list;
}

bool CommandInfo::IsMatchUrl(std::string_view path) const {
    if (path.size() > kMaxPathLength || !path.starts_with(kApiRoot)) return false;
    // "/api/v1/config/0A" loses its first 8 characters and "config/0A" is then matched against the
    // pattern.
    return MatchesUrlPattern(urlPattern, path.substr(kApiRoot.size()));
}

void CommandInfo::ReplaceCmdRecord(MemValSet* table, int count) const {
    char codeText[8];
    // A 16-bit code needs at most four digits and a terminator; zero padding turns 0x10 into
    // "0010".
    std::snprintf(codeText, sizeof codeText, "%04X", static_cast<unsigned>(code));
    for (int i = 0; i < count; ++i) {
        const std::string_view member = table[i].szMember;
        // Both comparisons are done before SetMemVal overwrites the name that member points at.
        if (member == "CMD" || member == "STATUS") table[i].SetMemVal("CMD", codeText);
    }
}

void CommandInfo::Init(uint16_t commandCode) {
    params.clear();
    replyChecks.clear();
    code = commandCode;
}

bool CommandInfo::SetResource(const char* templateText, const char* pattern) {
    const bool templateFits = CopyResourceText(resourceTemplate, templateText);
    // The pattern is copied before templateFits is looked at, so a template that is too long does
    // not keep the pattern from being set.
    return CopyResourceText(urlPattern, pattern) && templateFits;
}

bool CommandInfo::SetParam(const std::string& key, const char* format, ...) {
    char text[kMaxParamLength + 1];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // vsnprintf returns the length the full text needs, so a cut text shows up here: 4095
    // characters pass, 4096 are refused. A negative value is a formatting error.
    if (length < 0 || static_cast<size_t>(length) > kMaxParamLength) {
        DebugTraceW("CommandInfo::SetParam %s too long (%d)\r\n", key.c_str(), length);
        return false;
    }
    params[key] = text;
    return true;
}

void CommandInfo::AddReplyCheck(std::string_view pointer, int32_t kind, int32_t param, SETCMBIPTN_ENUM pattern) {
    SetTypeInfo entry;
    // A pointer that SetMember refuses is traced and adds no check.
    if (!entry.SetMember(pointer)) {
        DebugTraceW("CommandInfo::AddReplyCheck %.*s too long\r\n", static_cast<int>(pointer.size()),
                    pointer.data());
        return;
    }
    entry.nKind = kind;
    entry.nParam = param;
    entry.ePattern = pattern;
    replyChecks.push_back(entry);
}

void CommandInfo::AddStatusReplyChecks() {
    // Appends to the checks already declared instead of replacing them.
    for (const SetTypeInfo& entry : MakeStatusCheckList()) replyChecks.push_back(entry);
}

bool CommandInfo::MakeUnitParam(const CmdParamMap& cmdParams) {
    const std::string* unit = FindMember(cmdParams, "Unit");
    if (unit == nullptr) return false;
    // Only the low byte is kept: "10A" is sent as "0A", and a text without hex digits as "00".
    return SetParam("unit", "%02X", static_cast<unsigned>(ReadHexNumber(*unit) & 0xFF));
}

// The result points into the caller's map and is valid only while that entry exists.
const std::string* CommandInfo::FindMember(const CmdParamMap& cmdParams, const char* member) {
    const auto found = cmdParams.find(member);
    if (found == cmdParams.end()) return nullptr;
    if (found->second.size() > kMaxParamLength) {
        DebugTraceW("CommandInfo::MakeParam %s too long (%zu)\r\n", member, found->second.size());
        return nullptr;
    }
    return &found->second;
}

uint64_t CommandInfo::ReadHexNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    // Steps over one sign of either kind; a second sign ends the number and gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The prefix is skipped only when a hex digit follows; otherwise "0x" reads as the digit 0 and
    // stops at the "x".
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        HexDigitValue(text[i + 2]) >= 0) {
        i += 2;
    }
    uint64_t value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0) break;
        // Checked before the shift, which would push the top four bits out unnoticed.
        if (value > (ULONG_MAX >> 4)) overflow = true;
        value = (value << 4) | static_cast<uint64_t>(digit);
    }
    // Overflow takes precedence over the sign, so callers that mask the result get all ones.
    if (overflow) return ULONG_MAX;
    // Two's complement negation: "-1" becomes all ones, and a caller keeping the low byte sends
    // "FF".
    return negative ? (~value + 1) : value;
}
