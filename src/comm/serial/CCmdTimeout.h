#pragma once

#include <cstdint>
#include <vector>

#include "comm/serial/SendCmdInfo.h"

class CMakeCmdMng;
class CSentCmdList;

// The time-out pass over the sent-command list and the resends it leads to. A command is written
// at most three times; a line of a multi-line request is never resent.
class CCmdTimeout {
public:
    static constexpr uint8_t kResendLimit = 2;

    void SetSentCmdList(CSentCmdList* pSentList);
    void SetCmdMaker(CMakeCmdMng* pCmdMaker);

    // Drops the answered records and returns the overdue ones that may be resent.
    std::vector<SendCmdInfo> GetTimeoutCmds();
    // Runs the pass and queues every overdue command again at the front. Returns 0 when nothing
    // timed out, else the resend count of the last command handled; 3 means a command timed out a
    // third time and the link is to be ended.
    uint8_t ResendTimeoutCmds();

    static bool IsMultiLineRequest(const char* line);

private:
    CSentCmdList* m_pSentList = nullptr;
    CMakeCmdMng* m_pCmdMaker = nullptr;
};
