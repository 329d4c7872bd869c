/*
 * Builds a register write without CNT: LEN cut to 8 bits, POS cut to 16, and DATA, which must be
 * given but is left out when empty.
 */
#include "comm/serial/commands/WriteCURegister.h"

WriteCURegister::WriteCURegister() : CMakeCmd(kCode) {}

bool WriteCURegister::MakeSets(uint8_t /*cnt*/, const CmdParamMap& params) {
    return HasParams(params, {"Pos", "Len", "DATA"}) &&
           AddHex("LEN", static_cast<uint8_t>(ParamNumber(params, "Len")), 4) &&
           AddHex("POS", static_cast<uint16_t>(ParamNumber(params, "Pos")), 4) &&
           AddSetIfNotEmpty("DATA", ParamText(params, "DATA"));
}
