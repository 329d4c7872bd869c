/*
 * Builds CNT, POS and DATA in that order, ending at the first step that returns false.
 */
#include "comm/serial/QspiWriteFile.h"

QspiWriteFile::QspiWriteFile() : CMakeCmd(kCode) {}

bool QspiWriteFile::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    return HasParams(params, {"Pos", "Data"}) && AddCnt(cnt) &&
           AddHex("POS", static_cast<uint8_t>(ParamNumber(params, "Pos")), 4) &&
           AddSet("DATA", ParamText(params, "Data"));
}
