#pragma once

#include "comm/serial/replies/CAnalyzeCmd.h"

// Forced-data replies of one unit: the general rule, the same UNIT as the sent line, and DATA and DATA2 of equal length (or both missing).
class CAnalyzeCmd_GetForceData : public CAnalyzeCmd {
public:
    bool Analyze(MemValSet (&replySets)[CCmdCheck::kMaxSets], int& replyCount, bool sentFound,
                 const MemValSet* sentSets, int sentCount) override;
};
