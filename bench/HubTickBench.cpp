// Time of one 100 ms tick of the data hub for a full 18-unit station: the analysis of the
// replies that arrived (line check, match with the sent command, member check), their conversion
// into the model and the post-reply step (commit of every unit, process-data slices, current-error
// list), beside the time those replies take on the wire at 115200 baud, 10 bits a character.
// The path writes its debug trace to standard error: run with 2>/dev/null.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "comm/serial/replies/CAnalyzeRcvCmd.h"
#include "comm/serial/replies/CPartCmdStore.h"
#include "comm/serial/CSaveComList.h"
#include "comm/serial/CSentCmdList.h"
#include "comm/serial/ReceivedLineQueue.h"
#include "comm/serial/replies/ReplyHandOverIF.h"
#include "comm/serial/SendCmdInfo.h"
#include "data/CDataMgr.h"

namespace {

// Hands every accepted reply to the hub, as the USB transport does.
class HubHandOver : public ReplyHandOverIF {
public:
    explicit HubHandOver(CDataMgr& hub) : m_hub(hub) {}
    bool HandOverReply(const MemValSet* sets, int count) override { return m_hub.ReceiveReply(sets, count); }
    bool HandOverMultiReply(const std::vector<MemValSet>& sets) override { return m_hub.ReceiveMultiReply(sets); }

private:
    CDataMgr& m_hub;
};

std::string WithSum(const std::string& body) {
    unsigned sum = 0;
    for (const unsigned char c : body) sum += c;
    char tail[16];
    std::snprintf(tail, sizeof tail, "SUM:%02X\r\n", sum % 256);
    return body + tail;
}

std::string Hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// Terminal, 8 digital inputs (1 byte), 8 four-channel analog inputs (8 bytes), one IO-Link
// master (16 input and 16 output bytes).
std::vector<uint32_t> FullStation() {
    std::vector<uint32_t> words = {0x07000000};
    for (int i = 0; i < 8; ++i) words.push_back(0x2B080100);
    for (int i = 0; i < 8; ++i) words.push_back(0x52080800);
    words.push_back(0xD3001010);
    return words;
}

struct Exchange {
    SendCmdInfo sent;
    std::string wire;
};

Exchange MakeExchange(uint16_t code, uint8_t cnt, const std::string& members) {
    Exchange exchange;
    const std::string head = "CMD:" + Hex(code, 4) + ",CNT:" + Hex(cnt, 2) + ",";
    const std::string sentLine = WithSum(head);
    sentLine.copy(exchange.sent.szLine, SendCmdInfo::kLineSize - 1);
    exchange.sent.byCnt = cnt;
    exchange.sent.wCmdCode = code;
    exchange.sent.nRemainReplies = 1;
    exchange.wire = WithSum(head + members);
    return exchange;
}

void BM_HubTickFullStation(benchmark::State& state) {
    CDataMgr hub;
    HubHandOver handOver(hub);
    ReceivedLineQueue queue;
    CSentCmdList sent;
    CPartCmdStore store;
    CAnalyzeRcvCmd analysis;
    analysis.SetRcvQueue(&queue);
    analysis.SetSentList(&sent);
    analysis.SetComMng(&handOver);
    analysis.SetPartStore(&store);

    const std::vector<uint32_t> words = FullStation();
    std::string order;
    for (size_t i = 0; i < words.size(); ++i) order += Hex(static_cast<uint32_t>(i), 2) + Hex(words[i], 8) + ";";
    std::string checkValues;
    for (size_t i = 0; i < words.size(); ++i) checkValues += Hex(0x00010002, 8) + ";";
    std::string inputs;
    for (int i = 0; i < 8 + 8 * 8 + 16; ++i) inputs += Hex(static_cast<uint32_t>(i * 7) & 0xFF, 2);
    std::string outputs;
    for (int i = 0; i < 16; ++i) outputs += Hex(static_cast<uint32_t>(0xF0 - i), 2);

    const std::vector<Exchange> setup = {MakeExchange(0x2000, 1, "DATA:" + order + ",")};
    const std::vector<Exchange> tick = {
        MakeExchange(0x1000, 2, "DATA:00,"),
        MakeExchange(0x6000, 3, "DATA:" + outputs + ",DATA2:" + inputs + ","),
        MakeExchange(0x3000, 4, "RES:OK,DATA:" + checkValues + ","),
    };
    const auto deliver = [&](const std::vector<Exchange>& exchanges) {
        char line[CSaveComList::kLineBufferSize];
        for (const Exchange& exchange : exchanges) {
            sent.Add(exchange.sent);
            uint16_t consumed = 0;
            if (CSaveComList::CutCmdCrlf(line, exchange.wire.c_str(), static_cast<uint16_t>(exchange.wire.size()),
                                         consumed)) {
                queue.Push(line);
            }
        }
        const bool handled = analysis.AnalyzeLines();
        sent.RemoveAnswered();
        return handled;
    };
    if (!deliver(setup) || hub.GetUnitCount() != 18) {
        state.SkipWithError("the unit order was not taken");
        return;
    }
    size_t wireChars = 0;
    for (const Exchange& exchange : tick) wireChars += exchange.wire.size();

    bool handled = true;
    for (auto _ : state) handled = deliver(tick) && handled;
    if (!handled) state.SkipWithError("a reply was not handled");
    constexpr double kBitsPerCharacter = 10.0;
    constexpr double kBaud = 115200.0;
    state.counters["wire_us_per_tick"] = static_cast<double>(wireChars) * kBitsPerCharacter / kBaud * 1e6;
    state.counters["replies_per_tick"] = static_cast<double>(tick.size());
}
BENCHMARK(BM_HubTickFullStation)->Unit(benchmark::kMicrosecond);

}  // namespace
