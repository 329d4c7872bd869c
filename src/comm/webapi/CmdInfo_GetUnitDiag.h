/*
 * Declares a per-unit read command; the unit is its one parameter and the reply is meant for the
 * hub.
 */
#pragma once

#include "comm/webapi/CommandInfo.h"

// 1010: the diagnosis of one unit.
class CmdInfo_GetUnitDiag : public CommandInfo {
public:
    explicit CmdInfo_GetUnitDiag(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;
    bool HasDataForDataMgr(const MemValSet* body, int bodyCount) const override;

protected:
    void MakeReplyCheckList() override;
};
