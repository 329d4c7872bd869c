#pragma once

#include "comm/webapi/CommandInfo.h"

// 4100: clears the station's error log; answered with a status.
class CmdInfo_CleaLogData : public CommandInfo {
public:
    explicit CmdInfo_CleaLogData(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;

protected:
    void MakeReplyCheckList() override;
};
