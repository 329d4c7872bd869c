/*
 * Binds the shared force request to the output control path.
 */
#include "comm/webapi/CmdInfo_SetUnitForceOutput.h"

CmdInfo_SetUnitForceOutput::CmdInfo_SetUnitForceOutput(uint16_t commandCode)
    : CmdInfo_SetUnitForce(commandCode, "force/control/out/[unit]", "force/control/out/.*") {}
