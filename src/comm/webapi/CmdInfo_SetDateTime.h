/*
 * Declares a write command that leaves HasDataForDataMgr alone, so its reply stays from the hub.
 */
#pragma once

#include "comm/webapi/CommandInfo.h"

// 0100: sets the terminal unit's clock.
class CmdInfo_SetDateTime : public CommandInfo {
public:
    explicit CmdInfo_SetDateTime(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;

protected:
    void MakeReplyCheckList() override;
};
