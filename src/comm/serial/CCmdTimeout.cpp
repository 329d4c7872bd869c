/*
 * Finds the sent commands whose reply is overdue and queues them to be written again.
 * GetTimeoutCmds sorts the overdue records, and ResendTimeoutCmds counts and queues those it
 * returns. An overdue line of a multi-line request instead empties the send queue and marks the
 * transfer as timed out. Both pointers must be set first, or a pass does nothing.
 */
#include "comm/serial/CCmdTimeout.h"

#include <cstring>

#include "comm/serial/CMakeCmdMng.h"
#include "comm/serial/CSentCmdList.h"
#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/LogManager.h"
#include "comm/serial/commands/WriteLockSetting.h"
#include "platform/Clock.h"

void CCmdTimeout::SetSentCmdList(CSentCmdList* pSentList) { m_pSentList = pSentList; }

void CCmdTimeout::SetCmdMaker(CMakeCmdMng* pCmdMaker) { m_pCmdMaker = pCmdMaker; }

bool CCmdTimeout::IsMultiLineRequest(const char* line) {
    return line != nullptr && std::strstr(line, "PALL") != nullptr && std::strstr(line, "PART") != nullptr;
}

std::vector<SendCmdInfo> CCmdTimeout::GetTimeoutCmds() {
    std::vector<SendCmdInfo> resend;
    if (m_pSentList == nullptr || m_pCmdMaker == nullptr) {
        DebugTrace("CCmdTimeout::GetTimeoutCmds(%d): not wired\r\n", __LINE__);
        return resend;
    }
    const size_t oldCount = m_pSentList->GetCount();
    if (oldCount == 0) return resend;

    // Answered records go first, so that a command whose reply has come is not taken as overdue
    // and sent again.
    m_pSentList->RemoveAnswered();
    std::vector<SendCmdInfo> overdue;
    m_pSentList->TakeTimedOut(overdue, platform::Clock::TickCount());
    for (const SendCmdInfo& record : overdue) {
        if (IsMultiLineRequest(record.szLine)) {
            // The rest of the request is useless without this line: abandon it and end the link.
            m_pCmdMaker->ClearQueues();
            LogManager::GetInstance().m_transferState = LogManager::kTransferTimedOut;
        } else {
            resend.push_back(record);
        }
    }

    const size_t newCount = m_pSentList->GetCount();
    if (newCount != oldCount) {
        DebugTrace("%d  -  %d  = %d(削除後)\r\n", static_cast<int>(oldCount), static_cast<int>(oldCount - newCount),
                   static_cast<int>(newCount));
        DebugTrace("--------------------\r\n");
    }
    return resend;
}

uint8_t CCmdTimeout::ResendTimeoutCmds() {
    uint8_t resendCount = 0;
    // Without both pointers this list is empty, so m_pCmdMaker is not used below while it is null.
    for (SendCmdInfo record : GetTimeoutCmds()) {
        // The count travels with the record: 0 becomes 1, then 2, and both are queued; the third
        // time-out makes 3 and returns at once without queueing. A later record can therefore
        // lower a result of 2 to 1 but cannot hide a 3.
        resendCount = ++record.byResendCount;
        if (resendCount > kResendLimit) return resendCount;
        m_pCmdMaker->ReserveCmd(record, SendQueuePosition::Front);
        DebugTrace("-----------再送の予約した--------%d 回目　\r\n", static_cast<int>(resendCount));
        DebugTrace("%s", WriteLockSetting::MaskIn(record.szLine).c_str());
    }
    return resendCount;
}
