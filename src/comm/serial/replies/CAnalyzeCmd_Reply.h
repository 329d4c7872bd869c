#pragma once

#include "comm/serial/replies/CAnalyzeCmd.h"

// Replies that name a unit: the general rule, and the same UNIT as the sent line.
class CAnalyzeCmd_Reply : public CAnalyzeCmd {
public:
    bool Analyze(MemValSet (&replySets)[CCmdCheck::kMaxSets], int& replyCount, bool sentFound,
                 const MemValSet* sentSets, int sentCount) override;
};
