/*
 * Builds a request of CMD and counter, whatever the parameters.
 */
#include "comm/serial/commands/GetSlaveSwitch.h"

GetSlaveSwitch::GetSlaveSwitch() : CMakeCmd(kCode) {}

bool GetSlaveSwitch::MakeSets(uint8_t cnt, const CmdParamMap&) {
    return AddCnt(cnt);
}
