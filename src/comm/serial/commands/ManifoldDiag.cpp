/*
 * Adds nothing but CNT to the line, whatever parameters are given.
 */
#include "comm/serial/commands/ManifoldDiag.h"

ManifoldDiag::ManifoldDiag() : CMakeCmd(kCode) {}

bool ManifoldDiag::MakeSets(uint8_t cnt, const CmdParamMap&) {
    return AddCnt(cnt);
}
