/*
 * Takes nothing from its parameters; the counter is its only addition.
 */
#include "comm/serial/commands/GetManifoldForceOutput.h"

GetManifoldForceOutput::GetManifoldForceOutput() : CMakeCmd(kCode) {}

bool GetManifoldForceOutput::MakeSets(uint8_t cnt, const CmdParamMap&) {
    return AddCnt(cnt);
}
