/*
 * Declares a parameterless read command; conversion of the reply and the one-second timeout come
 * from CommandInfo.
 */
#pragma once

#include "comm/webapi/CommandInfo.h"

// 0004: the terminal unit's DIP switches.
class CmdInfo_GetSlaveSwich : public CommandInfo {
public:
    explicit CmdInfo_GetSlaveSwich(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;
    bool HasDataForDataMgr(const MemValSet* body, int bodyCount) const override;

protected:
    void MakeReplyCheckList() override;
};
