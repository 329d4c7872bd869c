/*
 * Declares a read command for a whole list in one reply, leaving URL matching and reply conversion
 * to CommandInfo.
 */
#pragma once

#include "comm/webapi/CommandInfo.h"

// 3000: the settings checksums of the units.
class CmdInfo_GetUnitCheckSum : public CommandInfo {
public:
    explicit CmdInfo_GetUnitCheckSum(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;
    bool HasDataForDataMgr(const MemValSet* body, int bodyCount) const override;

protected:
    void MakeReplyCheckList() override;
};
