/*
 * Expects no reply and treats "DATA" as optional, so no parameter is checked for.
 */
#include "comm/serial/commands/SetNoWriteData.h"

SetNoWriteData::SetNoWriteData() : CMakeCmd(kCode) {}

bool SetNoWriteData::MakeSets(uint8_t cnt, const CmdParamMap& params) {
    SetReplyExpectation(0);
    return AddCnt(cnt) && AddSetIfNotEmpty("DATA", ParamText(params, "DATA"));
}
