/*
 * Declares a web-API command that supplies its own parameters, hub hand-over rule and reply
 * checks, keeping CommandInfo's reply conversion.
 */
#pragma once

#include "comm/webapi/CommandInfo.h"

// 1000: the station's diagnosis.
class CmdInfo_GetManifoldDiag : public CommandInfo {
public:
    explicit CmdInfo_GetManifoldDiag(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;
    bool HasDataForDataMgr(const MemValSet* body, int bodyCount) const override;

protected:
    void MakeReplyCheckList() override;
};
