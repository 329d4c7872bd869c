/*
 * Both parameters are checked first, so a refusal adds no set.
 */
#include "comm/serial/commands/CHDiag.h"

CHDiag::CHDiag() : CMakeCmd(kCode) {}

bool CHDiag::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    return HasParams(params, {"Unit", "CH"}) && AddCnt(cnt) && AddUnit(params);
}
