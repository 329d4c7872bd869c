/*
 * Needs both "Req" and "Pos", and sends the low eight bits of each.
 */
#include "comm/serial/commands/GetLogData.h"

GetLogData::GetLogData() : CMakeCmd(kCode) {}

bool GetLogData::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    return HasParams(params, {"Req", "Pos"}) && AddCnt(cnt) &&
           AddHex("REQ", static_cast<uint8_t>(ParamNumber(params, "Req")), 2) &&
           AddBytePos(params);
}
