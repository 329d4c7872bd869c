#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "comm/serial/replies/CCmdCheck.h"
#include "comm/serial/MemValSet.h"
#include "comm/serial/replies/SetTypeInfo.h"

// The member check of one command code's replies: the expected members and the rule that a
// reply holds every required member plus the members of exactly one pattern, nothing else.
// Subclasses add comparisons with the line that was sent.
class CAnalyzeCmd {
public:
    virtual ~CAnalyzeCmd() = default;

    // Decides whether the reply is a valid answer to the sent line. Never passes a reply that
    // answers no sent command. An override may append sets and raise replyCount.
    virtual bool Analyze(MemValSet (&replySets)[CCmdCheck::kMaxSets], int& replyCount, bool sentFound,
                         const MemValSet* sentSets, int sentCount);

    // Declares one expected member: pattern 0 is required, 1 to 7 a combination pattern. Any
    // other pattern, or a name over 15 characters, stores nothing.
    void AddSetType(std::string_view member, int32_t kind, int32_t param, int32_t pattern);

    // The set has the member's name and a value of its kind.
    static bool IsSameValue(const MemValSet& set, const SetTypeInfo& type);
    // Some set of the table passes IsSameValue for the member.
    static bool HasValidSet(const MemValSet* sets, int count, const SetTypeInfo& type);
    // Every required member is present with a valid value.
    bool HasNeedSet(const MemValSet* sets, int count) const;
    // Every member of the pattern is valid and the table holds only those and the required ones.
    bool HasTypeSet(const MemValSet* sets, int count, int32_t pattern) const;
    // Required members, and then either nothing more or exactly one complete pattern.
    bool CheckSetPattern(const MemValSet* sets, int count) const;
    // The first reply set and the first sent set of that name carry the same value text.
    static bool IsSameSentValue(std::string_view member, const MemValSet* replySets, int replyCount,
                                const MemValSet* sentSets, int sentCount);
    // Items of itemLength hexadecimal characters, each followed by ';'; at least one item. The
    // text after the last ';' is not examined.
    static bool IsHexList(std::string_view text, int32_t itemLength);

    // The value of the last set with that name; nullptr when there is none.
    static const char* LastValue(const MemValSet* sets, int count, std::string_view member);
    // The last value of that name read as a whole hexadecimal number; -1 when missing or not one.
    static int32_t LastHexValue(const MemValSet* sets, int count, std::string_view member);

private:
    std::vector<SetTypeInfo> m_vecNeed;
    std::vector<SetTypeInfo> m_vecSetType;
};
