/*
 * Fits the query for forcible outputs into the shared command base; it takes no parameters, and
 * its reply counts as data.
 */
#pragma once

#include "comm/webapi/CommandInfo.h"

// 5202: the units whose outputs may be forced.
class CmdInfo_GetForceEnableOutputUnit : public CommandInfo {
public:
    explicit CmdInfo_GetForceEnableOutputUnit(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;
    bool HasDataForDataMgr(const MemValSet* body, int bodyCount) const override;

protected:
    void MakeReplyCheckList() override;
};
