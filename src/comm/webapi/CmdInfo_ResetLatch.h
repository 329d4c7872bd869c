#pragma once

#include "comm/webapi/CommandInfo.h"

// 1100: resets the latched diagnosis; answered with a status.
class CmdInfo_ResetLatch : public CommandInfo {
public:
    explicit CmdInfo_ResetLatch(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;

protected:
    void MakeReplyCheckList() override;
};
