/*
 * Declares a per-unit read command that needs "Unit" in the parameter map and inherits the reply
 * conversion.
 */
#pragma once

#include "comm/webapi/CommandInfo.h"

// 0010: the version of one unit.
class CmdInfo_GetVarsion : public CommandInfo {
public:
    explicit CmdInfo_GetVarsion(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;
    bool HasDataForDataMgr(const MemValSet* body, int bodyCount) const override;

protected:
    void MakeReplyCheckList() override;
};
