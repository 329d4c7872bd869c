#pragma once

#include "comm/webapi/CommandInfo.h"

// 3110: writes a range of one unit's settings memory in one request.
class CmdInfo_SetUnitConf : public CommandInfo {
public:
    explicit CmdInfo_SetUnitConf(uint16_t commandCode);

    bool MakeParam(const CmdParamMap& cmdParams) override;

protected:
    void MakeReplyCheckList() override;
};
