/*
 * Checks the reply to a unit mail and adds sets that tell which mail it answers. A reply of "NG"
 * must consist of the result pattern; for the others the sent RES decides between the result and
 * the data pattern. The added values are cut from the sent DATA, not from the reply. Patterns are
 * checked before anything is added, because HasTypeSet compares the exact number of sets.
 */
#include "comm/serial/replies/CAnalyzeCmd_SendAnyMail.h"

#include <cstring>
#include <string_view>

namespace {

constexpr int kReplyPattern = 1;   // LEN and DATA
constexpr int kResultPattern = 4;  // RES alone

// "IS" in hexadecimal: the mail is an ISDU request.
constexpr std::string_view kIsduMailHead = "4953";
// A mail's kind: its first two letters, four hexadecimal digits.
constexpr size_t kKindLength = 4;
// Offsets count characters of the hexadecimal text: in "495302001003" the port is "02", the index
// "0010" and the subindex "03".
constexpr size_t kPortOffset = 4;
constexpr size_t kPortLength = 2;
constexpr size_t kIndexOffset = 6;
constexpr size_t kIndexLength = 4;
constexpr size_t kSubindexOffset = 10;
constexpr size_t kSubindexLength = 2;

// Gives the first set of that name, or nullptr when there is none or no table.
const MemValSet* FirstSet(const MemValSet* sets, int count, std::string_view member) {
    for (int i = 0; sets != nullptr && i < count; ++i) {
        if (member == sets[i].szMember) return &sets[i];
    }
    return nullptr;
}

}  // namespace

bool CAnalyzeCmd_SendAnyMail::Analyze(MemValSet (&replySets)[CCmdCheck::kMaxSets], int& replyCount,
                                      bool sentFound, const MemValSet* sentSets, int sentCount) {
    if (!sentFound || !HasNeedSet(replySets, replyCount)) return false;
    const MemValSet* result = FirstSet(replySets, replyCount, "RES");
    if (result != nullptr && std::strcmp(result->szValue, "NG") == 0) {
        if (!HasTypeSet(replySets, replyCount, kResultPattern)) return false;
        NameRefusedMail(replySets, replyCount, sentSets, sentCount);
        return true;
    }
    const MemValSet* sentRes = FirstSet(sentSets, sentCount, "RES");
    // Unless the mail was sent with RES "ON", the result alone is the valid answer.
    if (sentRes == nullptr || std::strcmp(sentRes->szValue, "ON") != 0) {
        return HasTypeSet(replySets, replyCount, kResultPattern);
    }
    if (!HasTypeSet(replySets, replyCount, kReplyPattern)) return false;
    // The outcome is not checked: a mail that is no ISDU request, or a table without room, leaves
    // the reply valid but without these sets.
    AddIndexSets(replySets, replyCount, sentSets, sentCount, 2);
    return true;
}

// The refusal names the mail it refuses by its kind's letters, and a refused ISDU request by its
// port, index and subindex too, so that the hub files it to the request that waits on it.
void CAnalyzeCmd_SendAnyMail::NameRefusedMail(MemValSet (&replySets)[CCmdCheck::kMaxSets], int& replyCount,
                                              const MemValSet* sentSets, int sentCount) {
    const MemValSet* sentData = FirstSet(sentSets, sentCount, "DATA");
    if (sentData == nullptr || std::strlen(sentData->szValue) < kKindLength) return;
    // A full table drops the name, yet the refusal itself still counts as valid.
    if (replyCount < 0 || replyCount >= CCmdCheck::kMaxSets) return;
    replySets[replyCount++].SetMemVal("MAIL", std::string_view(sentData->szValue).substr(0, kKindLength));
    if (AddIndexSets(replySets, replyCount, sentSets, sentCount, 3)) {
        // AddIndexSets has raised the count by 3 but filled two places; PORT takes the last. From
        // a count of 2, INDEX lands at 2, SUBINDEX at 3 and PORT at 4.
        replySets[replyCount - 1].SetMemVal("PORT", SentMail(sentSets, sentCount).substr(kPortOffset, kPortLength));
    }
}

// Returns a view into the sent set, so it must not outlive that table. It is empty unless the mail
// is an ISDU request of at least 12 characters, which keeps the callers' substr offsets in range.
std::string_view CAnalyzeCmd_SendAnyMail::SentMail(const MemValSet* sentSets, int sentCount) {
    const MemValSet* sentData = FirstSet(sentSets, sentCount, "DATA");
    if (sentData == nullptr) return {};
    const std::string_view mail = sentData->szValue;
    if (!mail.starts_with(kIsduMailHead) || mail.size() < kSubindexOffset + kSubindexLength) return {};
    return mail;
}

// Adds both sets or nothing. With a room of 3 the caller must fill the third place, which is
// already counted.
bool CAnalyzeCmd_SendAnyMail::AddIndexSets(MemValSet (&replySets)[CCmdCheck::kMaxSets], int& replyCount,
                                           const MemValSet* sentSets, int sentCount, int room) {
    const std::string_view mail = SentMail(sentSets, sentCount);
    if (mail.empty() || replyCount < 0 || replyCount + room > CCmdCheck::kMaxSets) return false;
    replySets[replyCount].SetMemVal("INDEX", mail.substr(kIndexOffset, kIndexLength));
    replySets[replyCount + 1].SetMemVal("SUBINDEX", mail.substr(kSubindexOffset, kSubindexLength));
    replyCount += room;
    return true;
}
