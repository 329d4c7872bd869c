/*
 * Takes nothing from its parameters; the counter is its only addition.
 */
#include "comm/serial/commands/GetManifoldForceInput.h"

GetManifoldForceInput::GetManifoldForceInput() : CMakeCmd(kCode) {}

bool GetManifoldForceInput::MakeSets(uint8_t cnt, const CmdParamMap&) {
    return AddCnt(cnt);
}
