#pragma once

#include "comm/serial/replies/CAnalyzeCmd.h"

// Forced-data replies of the whole station: the required members and then the one pattern that PART and PALL choose: NUM alone for a reply without parts, the first part's members, or one unit's members for every later part.
class CAnalyzeCmd_GetForceManifold : public CAnalyzeCmd {
public:
    bool Analyze(MemValSet (&replySets)[CCmdCheck::kMaxSets], int& replyCount, bool sentFound,
                 const MemValSet* sentSets, int sentCount) override;
};
