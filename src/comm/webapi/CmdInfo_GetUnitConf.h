/*
 * Declares a per-unit read command whose MakeParam needs the "Unit" member and fails when it is
 * missing.
 */
#pragma once

#include "comm/webapi/CommandInfo.h"

// 3010: the settings memory of one unit.
class CmdInfo_GetUnitConf : public CommandInfo {
public:
    explicit CmdInfo_GetUnitConf(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;
    bool HasDataForDataMgr(const MemValSet* body, int bodyCount) const override;

protected:
    void MakeReplyCheckList() override;
};
