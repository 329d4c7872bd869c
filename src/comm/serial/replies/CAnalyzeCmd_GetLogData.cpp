/*
 * Applies the general rule first, then compares the reply with the request that was sent.
 */
#include "comm/serial/replies/CAnalyzeCmd_GetLogData.h"

bool CAnalyzeCmd_GetLogData::Analyze(MemValSet (&replySets)[CCmdCheck::kMaxSets], int& replyCount,
                                     bool sentFound, const MemValSet* sentSets, int sentCount) {
    if (!sentFound || !CheckSetPattern(replySets, replyCount)) return false;
    // Both numbers must be readable; with only one of them the reply counts as single and its POS
    // is compared.
    const bool isPart = LastHexValue(replySets, replyCount, "PART") != -1 &&
                        LastHexValue(replySets, replyCount, "PALL") != -1;
    if (!isPart && !IsSameSentValue("POS", replySets, replyCount, sentSets, sentCount)) return false;
    return IsSameSentValue("REQ", replySets, replyCount, sentSets, sentCount);
}
