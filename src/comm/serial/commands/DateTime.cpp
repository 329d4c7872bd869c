/*
 * Copies the caller's "DATA" text unchanged; without that key nothing is added.
 */
#include "comm/serial/commands/DateTime.h"

DateTime::DateTime() : CMakeCmd(kCode) {}

bool DateTime::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    return HasParams(params, {"DATA"}) && AddCnt(cnt) && AddSet("DATA", ParamText(params, "DATA"));
}
