/*
 * Declares the output-side counterpart of the input force read, with the same hooks and the unit
 * as its parameter.
 */
#pragma once

#include "comm/webapi/CommandInfo.h"

// 5022: the output force block of one unit.
class CmdInfo_GetUnitForceOutput : public CommandInfo {
public:
    explicit CmdInfo_GetUnitForceOutput(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;
    bool HasDataForDataMgr(const MemValSet* body, int bodyCount) const override;

protected:
    void MakeReplyCheckList() override;
};
