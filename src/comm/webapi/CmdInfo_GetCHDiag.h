/*
 * Fits the channel diagnosis into the shared command base, with overrides for the unit parameter,
 * the data answer and the reply checks.
 */
#pragma once

#include "comm/webapi/CommandInfo.h"

// 1020: the channel diagnosis of one unit.
class CmdInfo_GetCHDiag : public CommandInfo {
public:
    explicit CmdInfo_GetCHDiag(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;
    bool HasDataForDataMgr(const MemValSet* body, int bodyCount) const override;

protected:
    void MakeReplyCheckList() override;
};
