#pragma once

#include "comm/webapi/CommandInfo.h"

// What the two force-control commands share: the unit in the path, the force values, the force
// masks and the reset word in the body, and a status answer.
class CmdInfo_SetUnitForce : public CommandInfo {
public:
    bool MakeParam(const CmdParamMap& cmdParams) override;

protected:
    CmdInfo_SetUnitForce(uint16_t commandCode, const char* templateText, const char* pattern);

    void MakeReplyCheckList() override;
};
