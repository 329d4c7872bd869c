#pragma once

#include "comm/webapi/CommandInfo.h"

// 4000: one page of the station's error log.
class CmdInfo_GetLogData : public CommandInfo {
public:
    explicit CmdInfo_GetLogData(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;
    bool HasDataForDataMgr(const MemValSet* body, int bodyCount) const override;
    // A status 400 or 500 answer becomes an empty log page for the position asked for.
    bool ConvertReply(MemValSet (&out)[CCmdCheck::kMaxSets], int& outCount, std::string_view requestPath,
                      const MemValSet* body, int bodyCount, const MemValSet* reply, int replyCount) override;
    bool TakesStatusReply() const override { return true; }

protected:
    void MakeReplyCheckList() override;
};
