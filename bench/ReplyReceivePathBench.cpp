// Time of the receive path of one reply (framing, line check, match with the sent command,
// member check, hand-over) beside the time the same line takes on the wire at 115200 baud,
// 10 bits a character. The path writes its debug trace to standard error: run with 2>/dev/null.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "comm/serial/replies/CAnalyzeRcvCmd.h"
#include "comm/serial/replies/CPartCmdStore.h"
#include "comm/serial/CSaveComList.h"
#include "comm/serial/CSentCmdList.h"
#include "comm/serial/ReceivedLineQueue.h"
#include "comm/serial/replies/ReplyHandOverIF.h"
#include "comm/serial/SendCmdInfo.h"

namespace {

class NullHub : public ReplyHandOverIF {
public:
    bool HandOverReply(const MemValSet*, int count) override { return count > 0; }
    bool HandOverMultiReply(const std::vector<MemValSet>& sets) override { return !sets.empty(); }
};

std::string WithSum(const std::string& body) {
    unsigned sum = 0;
    for (const unsigned char c : body) sum += c;
    char tail[16];
    std::snprintf(tail, sizeof tail, "SUM:%02X\r\n", sum % 256);
    return body + tail;
}

void BM_ReceiveOneReply(benchmark::State& state) {
    const std::string sentLine = WithSum("CMD:6010,CNT:01,UNIT:02,");
    const std::string wire = WithSum("CMD:6010,CNT:01,UNIT:02,RES:OK,DATA:" + std::string(64, 'A') + ",");

    ReceivedLineQueue queue;
    CSentCmdList sent;
    CPartCmdStore store;
    NullHub hub;
    CAnalyzeRcvCmd analysis;
    analysis.SetRcvQueue(&queue);
    analysis.SetSentList(&sent);
    analysis.SetComMng(&hub);
    analysis.SetPartStore(&store);

    SendCmdInfo record;
    sentLine.copy(record.szLine, SendCmdInfo::kLineSize - 1);
    record.byCnt = 0x01;
    record.wCmdCode = 0x6010;
    record.nRemainReplies = 1;

    char line[CSaveComList::kLineBufferSize];
    bool handled = true;
    for (auto _ : state) {
        sent.Add(record);
        uint16_t consumed = 0;
        if (CSaveComList::CutCmdCrlf(line, wire.c_str(), static_cast<uint16_t>(wire.size()), consumed)) queue.Push(line);
        handled = analysis.AnalyzeLines() && handled;
        sent.RemoveAnswered();
    }
    if (!handled) state.SkipWithError("a reply was not handled");
    constexpr double kBitsPerCharacter = 10.0;
    constexpr double kBaud = 115200.0;
    state.counters["wire_us_per_reply"] = static_cast<double>(wire.size()) * kBitsPerCharacter / kBaud * 1e6;
    state.counters["line_chars"] = static_cast<double>(wire.size());
}
BENCHMARK(BM_ReceiveOneReply)->Unit(benchmark::kMicrosecond);

}  // namespace
