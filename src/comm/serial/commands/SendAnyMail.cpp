/*
 * Builds the mail line and derives its reply timeout from "DATA2", which is also sent as text.
 */
#include "comm/serial/commands/SendAnyMail.h"

SendAnyMail::SendAnyMail() : CMakeCmd(kCode) {}

bool SendAnyMail::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    if (!HasParams(params, {"Unit", "Len", "DATA", "RES", "DATA2"})) return false;
    const auto seconds = static_cast<uint16_t>(ParamNumber(params, "DATA2", 10));
    // The timeout is in milliseconds: a "DATA2" of "30" gives (30 + 2) * 1000 = 32000.
    SetTimeout((static_cast<uint32_t>(seconds) + 2) * 1000);
    return AddCnt(cnt) && AddUnit(params) &&
           AddHex("LEN", static_cast<uint16_t>(ParamNumber(params, "Len")), 4) &&
           AddSetIfNotEmpty("DATA", ParamText(params, "DATA")) &&
           AddSetIfNotEmpty("DATA2", ParamText(params, "DATA2")) &&
           AddSetIfNotEmpty("RES", ParamText(params, "RES"));
}
