/*
 * Builds a line without CNT: LEN comes first, from a length cut to 8 bits, then POS, cut to 16.
 */
#include "comm/serial/commands/ReadCURegister.h"

ReadCURegister::ReadCURegister() : CMakeCmd(kCode) {}

bool ReadCURegister::MakeSets(uint8_t /*cnt*/, const CmdParamMap& params) {
    return HasParams(params, {"Pos", "Len"}) &&
           AddHex("LEN", static_cast<uint8_t>(ParamNumber(params, "Len")), 4) &&
           AddHex("POS", static_cast<uint16_t>(ParamNumber(params, "Pos")), 4);
}
