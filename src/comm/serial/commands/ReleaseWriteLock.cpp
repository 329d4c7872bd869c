/*
 * Sends the code kept by WriteLockSetting as DATA, ignores the parameters and sets the expected
 * replies to none.
 */
#include "comm/serial/commands/ReleaseWriteLock.h"

#include "comm/serial/commands/WriteLockSetting.h"

ReleaseWriteLock::ReleaseWriteLock() : CMakeCmd(kCode) {}

bool ReleaseWriteLock::MakeSets(uint8_t cnt, const CmdParamMap& /*params*/) {
    SetReplyExpectation(0);
    return AddCnt(cnt) && AddSet("DATA", WriteLockSetting::ReleaseCode());
}
