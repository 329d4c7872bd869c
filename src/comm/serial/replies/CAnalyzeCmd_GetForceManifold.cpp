/*
 * Picks the one pattern a reply must fit from its own part numbers, instead of trying each pattern
 * as CheckSetPattern does.
 */
#include "comm/serial/replies/CAnalyzeCmd_GetForceManifold.h"

bool CAnalyzeCmd_GetForceManifold::Analyze(MemValSet (&replySets)[CCmdCheck::kMaxSets], int& replyCount,
                                           bool sentFound, const MemValSet* /*sentSets*/, int /*sentCount*/) {
    if (!sentFound || !HasNeedSet(replySets, replyCount)) return false;
    const int32_t part = LastHexValue(replySets, replyCount, "PART");
    const int32_t all = LastHexValue(replySets, replyCount, "PALL");
    int32_t pattern = eSOME_AFTER;
    if (part == -1 || all == -1) {
        pattern = 1;
    } else if (all - part == 1) {
        pattern = eSOME_FIRST;
    }
    return HasTypeSet(replySets, replyCount, pattern);
}
