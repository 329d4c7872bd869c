/*
 * Adds CNT as its single set; the parameters are not looked at.
 */
#include "comm/serial/commands/ResetLatch.h"

ResetLatch::ResetLatch() : CMakeCmd(kCode) {}

bool ResetLatch::MakeSets(uint8_t cnt, const CmdParamMap&) {
    return AddCnt(cnt);
}
