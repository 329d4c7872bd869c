#pragma once

#include "comm/webapi/CmdInfo_SetUnitForce.h"

// 5121: forces the inputs of one unit.
class CmdInfo_SetUnitForceInput : public CmdInfo_SetUnitForce {
public:
    explicit CmdInfo_SetUnitForceInput(uint16_t commandCode);
};
