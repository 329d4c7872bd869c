/*
 * Requires "Pos", then adds CNT first and the position after it.
 */
#include "comm/serial/commands/QspiOpenFile.h"

QspiOpenFile::QspiOpenFile() : CMakeCmd(kCode) {}

bool QspiOpenFile::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    return HasParams(params, {"Pos"}) && AddCnt(cnt) && AddBytePos(params);
}
