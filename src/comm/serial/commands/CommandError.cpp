/*
 * Awaits no reply; a missing "DATA" is sent as an empty value.
 */
#include "comm/serial/commands/CommandError.h"

CommandError::CommandError() : CMakeCmd(kCode) {}

bool CommandError::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    SetReplyExpectation(0);
    return AddCnt(cnt) && AddSet("DATA", ParamText(params, "DATA"));
}
