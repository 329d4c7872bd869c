/*
 * Checks for "Pos" before it adds CNT and the position.
 */
#include "comm/serial/commands/QspiCloseFile.h"

QspiCloseFile::QspiCloseFile() : CMakeCmd(kCode) {}

bool QspiCloseFile::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    return HasParams(params, {"Pos"}) && AddCnt(cnt) && AddBytePos(params);
}
