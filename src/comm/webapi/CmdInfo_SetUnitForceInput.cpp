/*
 * Binds the shared force request to the input control path.
 */
#include "comm/webapi/CmdInfo_SetUnitForceInput.h"

CmdInfo_SetUnitForceInput::CmdInfo_SetUnitForceInput(uint16_t commandCode)
    : CmdInfo_SetUnitForce(commandCode, "force/control/in/[unit]", "force/control/in/.*") {}
