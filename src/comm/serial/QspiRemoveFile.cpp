/*
 * Builds CNT, then POS, ending at the first step that returns false.
 */
#include "comm/serial/QspiRemoveFile.h"

QspiRemoveFile::QspiRemoveFile() : CMakeCmd(kCode) {}

bool QspiRemoveFile::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    return HasParams(params, {"Pos"}) && AddCnt(cnt) && AddHex("POS", static_cast<uint8_t>(ParamNumber(params, "Pos")), 4);
}
