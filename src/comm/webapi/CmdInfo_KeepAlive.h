#pragma once

#include "comm/webapi/CommandInfo.h"

// 0000: keeps the link alive and hands the station the PC's local date and time.
class CmdInfo_KeepAlive : public CommandInfo {
public:
    explicit CmdInfo_KeepAlive(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;

protected:
    void MakeReplyCheckList() override;
};
