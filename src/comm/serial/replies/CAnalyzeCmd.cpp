/*
 * Checks a reply's sets against the members declared for its command. AddSetType fills two lists,
 * the required members and those of the numbered patterns, and must have run before replies are
 * checked. CheckSetPattern then looks for the required members and counts the patterns that fit
 * completely. Surplus sets are found by comparing counts, not by looking for unknown names. The
 * static helpers let subclasses compare a reply with the line that was sent.
 */
#include "comm/serial/replies/CAnalyzeCmd.h"

#include <cstring>

#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/replies/IsDateTimeText.h"
#include "comm/serial/replies/IsDecimalText.h"
#include "comm/serial/replies/IsHexText.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/serial/replies/StrToNumStrict.h"

namespace {

// A negative length matches no value.
bool HasLength(std::string_view value, int32_t length) {
    return length >= 0 && value.size() == static_cast<size_t>(length);
}

bool ValueHasKind(std::string_view value, int32_t kind, int32_t param) {
    switch (kind) {
    case kKindExactNumber: {
        // The text is read as hexadecimal, so "10" matches a param of 16. The test for >= 0 keeps
        // a param of -1 from matching text that is no number.
        const int32_t number = StrToNumStrict(value, true);
        return number >= 0 && number == param;
    }
    case kKindHexFixed: return HasLength(value, param) && IsHexText(value);
    case kKindHexAny: return IsHexText(value);
    case kKindDateTime: return IsDateTimeText(value, param);
    case kKindDigitFixed: return HasLength(value, param) && IsDecimalText(value);
    case kKindDigitAny: return IsDecimalText(value);
    case kKindResultOrNext: return value == "NG" || value == "OK" || value == "NEXT";
    case kKindResult: return value == "NG" || value == "OK";
    case kKindHexList: return CAnalyzeCmd::IsHexList(value, param);
    case kKindHexListOrEmpty: return value.empty() || CAnalyzeCmd::IsHexList(value, param);
    default: return false;
    }
}

bool CountInRange(const MemValSet* sets, int count) {
    return sets != nullptr && count >= 1 && count <= CCmdCheck::kMaxSets;
}

}  // namespace

bool CAnalyzeCmd::Analyze(MemValSet (&replySets)[CCmdCheck::kMaxSets], int& replyCount, bool sentFound,
                          const MemValSet* /*sentSets*/, int /*sentCount*/) {
    // The base rule ignores the sent sets; overrides compare with them.
    return sentFound && CheckSetPattern(replySets, replyCount);
}

void CAnalyzeCmd::AddSetType(std::string_view member, int32_t kind, int32_t param, int32_t pattern) {
    SetTypeInfo type;
    if (!type.SetMember(member)) {
        DebugTrace("AddSetType: member name too long %.*s\r\n", static_cast<int>(member.size()), member.data());
        return;
    }
    type.nKind = kind;
    type.nParam = param;
    type.ePattern = static_cast<SETCMBIPTN_ENUM>(pattern);
    // Repeated declarations are stored again, and each one raises the number of sets a reply must
    // hold.
    if (pattern == eREQUIRED) {
        m_vecNeed.push_back(type);
    } else if (pattern > eREQUIRED && pattern < eEND) {
        m_vecSetType.push_back(type);
    }
}

bool CAnalyzeCmd::IsSameValue(const MemValSet& set, const SetTypeInfo& type) {
    if (std::strcmp(set.szMember, type.szMember) != 0) return false;
    return ValueHasKind(set.szValue, type.nKind, type.nParam);
}

bool CAnalyzeCmd::HasValidSet(const MemValSet* sets, int count, const SetTypeInfo& type) {
    if (CountInRange(sets, count)) {
        for (int i = 0; i < count; ++i) {
            // One valid set is enough, even if another set of the same name has a bad value.
            if (IsSameValue(sets[i], type)) return true;
        }
    }
    // This trace also appears for replies that pass in the end, since CheckSetPattern tries
    // patterns that do not fit.
    DebugTrace("Error Member =  %s , %d,%d,%d\r\n", type.szMember, type.nKind, type.nParam,
               static_cast<int>(type.ePattern));
    return false;
}

bool CAnalyzeCmd::HasNeedSet(const MemValSet* sets, int count) const {
    // A negative count is taken as 0, so it fails as soon as one member is required.
    if (m_vecNeed.size() > static_cast<size_t>(count < 0 ? 0 : count)) {
        LogManager::GetInstance().WriteLog(TRACE, "必須のセットがない！");
        return false;
    }
    for (const SetTypeInfo& need : m_vecNeed) {
        if (!HasValidSet(sets, count, need)) {
            DebugTrace("Error Member =  %s\r\n", need.szMember);
            return false;
        }
    }
    return true;
}

// With 2 required members and 3 in the pattern, the count must be 5; a sixth set fails the reply
// even though each member was found. A pattern with no declared members passes when just the
// required ones are there.
bool CAnalyzeCmd::HasTypeSet(const MemValSet* sets, int count, int32_t pattern) const {
    size_t matched = 0;
    for (const SetTypeInfo& type : m_vecSetType) {
        if (type.ePattern != pattern) continue;
        if (!HasValidSet(sets, count, type)) return false;
        ++matched;
    }
    return count >= 0 && static_cast<size_t>(count) == m_vecNeed.size() + matched;
}

bool CAnalyzeCmd::CheckSetPattern(const MemValSet* sets, int count) const {
    if (!HasNeedSet(sets, count)) return false;
    // The required members were all found, so an equal count leaves no room for a pattern.
    if (static_cast<size_t>(count) == m_vecNeed.size()) return true;
    int passed = 0;
    for (int32_t pattern = 1; pattern < eEND; ++pattern) {
        if (HasTypeSet(sets, count, pattern)) ++passed;
    }
    // A reply that fits two patterns is ambiguous and fails, just like one that fits none.
    return passed == 1;
}

// Compares texts, not numbers, so "01" and "1" differ; a member missing on either side fails.
bool CAnalyzeCmd::IsSameSentValue(std::string_view member, const MemValSet* replySets, int replyCount,
                                  const MemValSet* sentSets, int sentCount) {
    const MemValSet* reply = nullptr;
    for (int i = 0; replySets != nullptr && i < replyCount && reply == nullptr; ++i) {
        if (member == replySets[i].szMember) reply = &replySets[i];
    }
    const MemValSet* sent = nullptr;
    for (int i = 0; sentSets != nullptr && i < sentCount && sent == nullptr; ++i) {
        if (member == sentSets[i].szMember) sent = &sentSets[i];
    }
    return reply != nullptr && sent != nullptr && std::strcmp(reply->szValue, sent->szValue) == 0;
}

bool CAnalyzeCmd::IsHexList(std::string_view text, int32_t itemLength) {
    std::string_view rest = text.substr(0, MemValSet::kMaxValueLength);
    // Without this test a text with no ';' would skip the loop and pass. With itemLength 2,
    // "0A;1B;" passes and "0A;1;" fails.
    if (rest.find(';') == std::string_view::npos) return false;
    for (size_t end = rest.find(';'); end != std::string_view::npos; end = rest.find(';')) {
        const std::string_view item = rest.substr(0, end);
        if (!HasLength(item, itemLength) || !IsHexText(item)) return false;
        rest.remove_prefix(end + 1);
    }
    return true;
}

// The last set wins here, while IsSameSentValue takes the first. The pointer refers into the
// caller's table.
const char* CAnalyzeCmd::LastValue(const MemValSet* sets, int count, std::string_view member) {
    const char* value = nullptr;
    for (int i = 0; sets != nullptr && i < count; ++i) {
        if (member == sets[i].szMember) value = sets[i].szValue;
    }
    return value;
}

int32_t CAnalyzeCmd::LastHexValue(const MemValSet* sets, int count, std::string_view member) {
    const char* value = LastValue(sets, count, member);
    return value != nullptr ? StrToNumStrict(value, true) : -1;
}
