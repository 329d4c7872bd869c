#pragma once

#include "comm/serial/replies/CAnalyzeCmd.h"

// Error-log replies: the general rule and the same REQ as the sent line; a single reply also the same POS (the parts of a multi-part reply carry their own positions).
class CAnalyzeCmd_GetLogData : public CAnalyzeCmd {
public:
    bool Analyze(MemValSet (&replySets)[CCmdCheck::kMaxSets], int& replyCount, bool sentFound,
                 const MemValSet* sentSets, int sentCount) override;
};
