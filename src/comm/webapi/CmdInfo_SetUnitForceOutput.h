#pragma once

#include "comm/webapi/CmdInfo_SetUnitForce.h"

// 5122: forces the outputs of one unit.
class CmdInfo_SetUnitForceOutput : public CmdInfo_SetUnitForce {
public:
    explicit CmdInfo_SetUnitForceOutput(uint16_t commandCode);
};
