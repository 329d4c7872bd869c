#pragma once

#include "comm/webapi/CommandInfo.h"

// E210: carries a unit mail to one unit and, unless "res" is OFF, its answer back.
class CmdInfo_SendAnyMail : public CommandInfo {
public:
    static constexpr int32_t kTimeoutMs = 2000;

    explicit CmdInfo_SendAnyMail(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;
    // The first "res" of the request body decides: anything but OFF; no "res" gives false.
    bool HasDataForDataMgr(const MemValSet* body, int bodyCount) const override;
    // Adds INDEX and SUBINDEX, read from each "data" of the request body, so that the hub knows
    // which device parameter an ISDU answer belongs to.
    bool ConvertReply(MemValSet (&out)[CCmdCheck::kMaxSets], int& outCount, std::string_view requestPath,
                      const MemValSet* body, int bodyCount, const MemValSet* reply, int replyCount) override;
    int32_t GetTimeout() const override;

protected:
    void MakeReplyCheckList() override;
};
