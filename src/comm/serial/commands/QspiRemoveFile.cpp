/*
 * Adds CNT and the position once "Pos" is known to be present.
 */
#include "comm/serial/commands/QspiRemoveFile.h"

QspiRemoveFile::QspiRemoveFile() : CMakeCmd(kCode) {}

bool QspiRemoveFile::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    return HasParams(params, {"Pos"}) && AddCnt(cnt) && AddBytePos(params);
}
