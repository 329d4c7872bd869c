/*
 * Leaves the whole line to the base class's MakeUnitSets.
 */
#include "comm/serial/commands/UnitDiag.h"

UnitDiag::UnitDiag() : CMakeCmd(kCode) {}

bool UnitDiag::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    return MakeUnitSets(cnt, params);
}
