#pragma once

#include <string_view>

#include "comm/serial/replies/CAnalyzeCmd.h"

// Replies to a unit mail: the required members, then LEN and DATA when the mail asked for a
// reply (sent RES "ON"), else RES alone. The reply to an ISDU request mail gains the request's
// INDEX and SUBINDEX, so that the hub can tell which parameter the data belong to. A refusal
// (RES "NG" alone) gains the refused mail's first two letters as MAIL, and for an ISDU request
// its PORT, INDEX and SUBINDEX.
class CAnalyzeCmd_SendAnyMail : public CAnalyzeCmd {
public:
    bool Analyze(MemValSet (&replySets)[CCmdCheck::kMaxSets], int& replyCount, bool sentFound,
                 const MemValSet* sentSets, int sentCount) override;

private:
    // The sent ISDU request mail in hexadecimal; empty for any other mail.
    static std::string_view SentMail(const MemValSet* sentSets, int sentCount);
    static void NameRefusedMail(MemValSet (&replySets)[CCmdCheck::kMaxSets], int& replyCount,
                                const MemValSet* sentSets, int sentCount);
    // Adds INDEX and SUBINDEX and leaves room for as many sets in all; false for another mail.
    static bool AddIndexSets(MemValSet (&replySets)[CCmdCheck::kMaxSets], int& replyCount,
                             const MemValSet* sentSets, int sentCount, int room);
};
