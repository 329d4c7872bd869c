#pragma once

// Shared by the reply targets: every line of the bytes framed into the queue, and each line that
// passes the line check listed as sent first (its own text as the sent line), so that the
// deeper steps are reached.
#include <string>

#include "comm/serial/CSaveComList.h"
#include "comm/serial/CSentCmdList.h"
#include "comm/serial/ReceivedLineQueue.h"
#include "comm/serial/replies/CAnalyzeRcvCmd.h"
#include "comm/serial/replies/CCmdCheck.h"

inline void ListAsSent(CSentCmdList& sent, const std::string& line) {
    MemValSet table[CCmdCheck::kMaxSets];
    int count = 0;
    if (!CCmdCheck::CheckCommon(line.c_str(), table, count)) return;
    SendCmdInfo record;
    (line + "\r\n").copy(record.szLine, SendCmdInfo::kLineSize - 1);
    record.byCnt = static_cast<uint8_t>(CAnalyzeRcvCmd::GetHexValue(table, count, "CNT"));
    record.wCmdCode = static_cast<uint16_t>(CAnalyzeRcvCmd::GetHexValue(table, count, "CMD"));
    record.nRemainReplies = 1;
    sent.Add(record);
}

inline void Frame(std::string received, CSentCmdList& sent, ReceivedLineQueue& queue) {
    char line[CSaveComList::kLineBufferSize];
    for (;;) {
        uint16_t consumed = 0;
        if (CSaveComList::CutCmdCrlf(line, received.c_str(), static_cast<uint16_t>(received.size()), consumed)) {
            ListAsSent(sent, line);
            queue.Push(line);
        }
        if (consumed == 0 || consumed > received.size()) break;
        received.erase(0, consumed);
    }
}

