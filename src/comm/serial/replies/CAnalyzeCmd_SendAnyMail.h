#pragma once

#include "comm/serial/replies/CAnalyzeCmd.h"

// Replies to a unit mail: the required members, then LEN and DATA when the mail asked for a
// reply (sent RES "ON"), else RES alone. The reply to an ISDU request mail gains the request's
// INDEX and SUBINDEX, so that the hub can tell which parameter the data belong to.
class CAnalyzeCmd_SendAnyMail : public CAnalyzeCmd {
public:
    bool Analyze(MemValSet (&replySets)[CCmdCheck::kMaxSets], int& replyCount, bool sentFound,
                 const MemValSet* sentSets, int sentCount) override;

private:
    static void AddIndexSets(MemValSet (&replySets)[CCmdCheck::kMaxSets], int& replyCount,
                             const MemValSet* sentSets, int sentCount);
};
