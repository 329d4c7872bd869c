/*
 * Declares a per-unit read command that differs from its output counterpart in resource path, with
 * the same three hooks replaced.
 */
#pragma once

#include "comm/webapi/CommandInfo.h"

// 5021: the input force block of one unit.
class CmdInfo_GetUnitForceInput : public CommandInfo {
public:
    explicit CmdInfo_GetUnitForceInput(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;
    bool HasDataForDataMgr(const MemValSet* body, int bodyCount) const override;

protected:
    void MakeReplyCheckList() override;
};
