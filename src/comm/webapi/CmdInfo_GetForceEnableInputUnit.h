/*
 * Fits the query for forcible inputs into the shared command base; it takes no parameters, and its
 * reply counts as data.
 */
#pragma once

#include "comm/webapi/CommandInfo.h"

// 5201: the units whose inputs may be forced.
class CmdInfo_GetForceEnableInputUnit : public CommandInfo {
public:
    explicit CmdInfo_GetForceEnableInputUnit(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;
    bool HasDataForDataMgr(const MemValSet* body, int bodyCount) const override;

protected:
    void MakeReplyCheckList() override;
};
