/*
 * Needs no parameters; CNT is the one set it adds.
 */
#include "comm/serial/commands/UnitOrder.h"

UnitOrder::UnitOrder() : CMakeCmd(kCode) {}

bool UnitOrder::MakeSets(uint8_t cnt, const CmdParamMap&) {
    return AddCnt(cnt);
}
