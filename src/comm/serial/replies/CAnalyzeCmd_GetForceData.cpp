/*
 * Accepts a forced-data reply after the general rule, the UNIT comparison and a length comparison
 * of its two texts, in that order.
 */
#include "comm/serial/replies/CAnalyzeCmd_GetForceData.h"

#include <cstring>

namespace {

// Returning -1 for a missing value keeps it apart from an empty one, whose length is 0.
long LengthOrMissing(const char* value) {
    return value != nullptr ? static_cast<long>(std::strlen(value)) : -1;
}

}  // namespace

bool CAnalyzeCmd_GetForceData::Analyze(MemValSet (&replySets)[CCmdCheck::kMaxSets], int& replyCount,
                                       bool sentFound, const MemValSet* sentSets, int sentCount) {
    if (!sentFound || !CheckSetPattern(replySets, replyCount) ||
        !IsSameSentValue("UNIT", replySets, replyCount, sentSets, sentCount)) {
        return false;
    }
    return LengthOrMissing(LastValue(replySets, replyCount, "DATA")) ==
           LengthOrMissing(LastValue(replySets, replyCount, "DATA2"));
}
