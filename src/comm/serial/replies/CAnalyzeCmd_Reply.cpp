/*
 * Accepts a reply only if its members fit the general rule and its UNIT text equals the one sent.
 */
#include "comm/serial/replies/CAnalyzeCmd_Reply.h"

bool CAnalyzeCmd_Reply::Analyze(MemValSet (&replySets)[CCmdCheck::kMaxSets], int& replyCount, bool sentFound,
                                const MemValSet* sentSets, int sentCount) {
    return sentFound && CheckSetPattern(replySets, replyCount) &&
           IsSameSentValue("UNIT", replySets, replyCount, sentSets, sentCount);
}
