/*
 * Fits the process data request into the shared command base; its reply counts as data whatever
 * the request body holds.
 */
#pragma once

#include "comm/webapi/CommandInfo.h"

// 6010: the process data of one unit.
class CmdInfo_GetCurrentUnitData : public CommandInfo {
public:
    explicit CmdInfo_GetCurrentUnitData(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;
    bool HasDataForDataMgr(const MemValSet* body, int bodyCount) const override;

protected:
    void MakeReplyCheckList() override;
};
