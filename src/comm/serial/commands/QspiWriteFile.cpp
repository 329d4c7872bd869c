/*
 * Requires "Pos" and "Data"; the position goes through AddBytePos and the data text follows it.
 */
#include "comm/serial/commands/QspiWriteFile.h"

QspiWriteFile::QspiWriteFile() : CMakeCmd(kCode) {}

bool QspiWriteFile::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    return HasParams(params, {"Pos", "Data"}) && AddCnt(cnt) &&
           AddBytePos(params) &&
           AddSet("DATA", ParamText(params, "Data"));
}
