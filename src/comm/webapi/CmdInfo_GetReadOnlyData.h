/*
 * Declares a read command that replaces three CommandInfo hooks and inherits the URL matching,
 * reply conversion and default timeout.
 */
#pragma once

#include "comm/webapi/CommandInfo.h"

// 7010: the terminal unit's read-only data.
class CmdInfo_GetReadOnlyData : public CommandInfo {
public:
    explicit CmdInfo_GetReadOnlyData(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;
    bool HasDataForDataMgr(const MemValSet* body, int bodyCount) const override;

protected:
    void MakeReplyCheckList() override;
};
