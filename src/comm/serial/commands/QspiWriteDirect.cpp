/*
 * Requires "Pos" and "Data", then adds CNT, the position cut to 16 bits, and the data text.
 */
#include "comm/serial/commands/QspiWriteDirect.h"

QspiWriteDirect::QspiWriteDirect() : CMakeCmd(kCode) {}

bool QspiWriteDirect::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    return HasParams(params, {"Pos", "Data"}) && AddCnt(cnt) &&
           AddHex("POS", static_cast<uint16_t>(ParamNumber(params, "Pos")), 4) &&
           AddSet("DATA", ParamText(params, "Data"));
}
