/*
 * Writes lists of sets as text lines, each closed by the checksum of the bytes before it. CalcSum
 * wraps at 256: "A:1,B:2," adds up to 434 and gives 178, written as B2.
 */
#include "comm/serial/CMakeCmd.h"

#include <cstdio>
#include <cstring>

namespace {

// The length is bounded by the field size, so a name that fills the field without a terminator is
// still read correctly.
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
    // The sum is taken before its own set is added and includes the last comma, as the receiving
    // side counts it.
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
        // One line that is too long discards the lines already made too, so a request is never
        // returned in part.
        if (!CloseLine(current)) return std::nullopt;
        lines.push_back(std::move(current));
        // A moved-from string has no certain content; the next line must start empty.
        current.clear();
    }
    return lines;
}
