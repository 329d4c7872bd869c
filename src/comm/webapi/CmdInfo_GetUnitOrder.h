#pragma once

#include "comm/webapi/CommandInfo.h"

// 2000: the unit id words of the station, in order.
class CmdInfo_GetUnitOrder : public CommandInfo {
public:
    explicit CmdInfo_GetUnitOrder(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;
    bool HasDataForDataMgr(const MemValSet* body, int bodyCount) const override;

protected:
    void MakeReplyCheckList() override;
};
