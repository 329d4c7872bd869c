/*
 * Declares a command that overrides the base's hand-over rule, so its reply can go on to the data
 * hub.
 */
#pragma once

#include "comm/webapi/CommandInfo.h"

// 6000: the station's input and output images.
class CmdInfo_GetPrcData : public CommandInfo {
public:
    explicit CmdInfo_GetPrcData(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;
    bool HasDataForDataMgr(const MemValSet* body, int bodyCount) const override;

protected:
    void MakeReplyCheckList() override;
};
