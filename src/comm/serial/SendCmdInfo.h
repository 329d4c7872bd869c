#pragma once

#include <cstdint>
#include <cstring>

#include "comm/serial/RequestAsker.h"
#include "comm/serial/ServedRequests.h"
#include "comm/serial/WriteTarget.h"

// One line command on its way: queued, written, awaiting its replies. A plain value, copied
// whole between the queues and the sent list.
struct SendCmdInfo {
    static constexpr size_t kLineSize = 2049;
    static constexpr uint32_t kDefaultTimeoutMs = 3000;

    char szLine[kLineSize];  // the whole line, CR LF included
    uint8_t byCnt;
    uint16_t wCmdCode;
    uint32_t dwSendTick;  // tick count of the last write
    uint8_t byResendCount;  // 0 for a new request
    int32_t nRemainReplies;
    uint32_t dwTimeoutMs;
    WriteTarget target;  // what the request writes or reads
    bool bFollowsLine;   // a following line of a multi-line request: nothing goes out before it
    uint32_t asker;      // who asked for it (RequestAsker)
    ServedRequests requests;  // the hub's requests its reply answers

    SendCmdInfo() { Init(); }

    void Init() {
        std::memset(szLine, 0, sizeof(szLine));
        byCnt = 0;
        wCmdCode = 0;
        dwSendTick = 0;
        byResendCount = 0;
        nRemainReplies = 0;
        dwTimeoutMs = kDefaultTimeoutMs;
        target = {};
        bFollowsLine = false;
        asker = RequestAsker::kProgram;
        requests = {};
    }
};
