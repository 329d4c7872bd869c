// libFuzzer target: arbitrary bytes through the received-line framing, the line check, the match
// with a sent command, the member check and the hand-over into a real data hub of 18 units, so
// that every reply converter and the post-reply step of the hub see what a station might send.
// Every line that passes the line check is first listed as sent. The hub, the analysis and the
// part store live across inputs; the sent list starts empty for each.
// Built and run by hand with scripts/fuzz-run.sh replyhub, not by the test build.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "comm/serial/CSaveComList.h"
#include "comm/serial/CSentCmdList.h"
#include "comm/serial/ReceivedLineQueue.h"
#include "comm/serial/replies/CAnalyzeRcvCmd.h"
#include "comm/serial/replies/CCmdCheck.h"
#include "comm/serial/replies/CPartCmdStore.h"
#include "comm/serial/replies/ReplyHandOverIF.h"
#include "data/CDataMgr.h"

namespace {

constexpr size_t kReceiveBufferSize = 3072;

class HubHandOver : public ReplyHandOverIF {
public:
    explicit HubHandOver(CDataMgr& hub) : m_hub(hub) {}
    bool HandOverReply(const MemValSet* sets, int count) override { return m_hub.ReceiveReply(sets, count); }
    bool HandOverMultiReply(const std::vector<MemValSet>& sets) override { return m_hub.ReceiveMultiReply(sets); }

private:
    CDataMgr& m_hub;
};

void ListAsSent(CSentCmdList& sent, const std::string& line) {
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

// Frames every line of the bytes into the queue, listing each as sent.
void Frame(std::string received, CSentCmdList& sent, ReceivedLineQueue& queue) {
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

std::string WithSum(const std::string& body) {
    unsigned sum = 0;
    for (const unsigned char c : body) sum += c;
    char tail[16];
    std::snprintf(tail, sizeof tail, "SUM:%02X\r\n", sum % 256);
    return body + tail;
}

// Terminal, 8 digital inputs, 8 four-channel analog inputs and an IO-Link master: 18 units.
std::string UnitOrderReply() {
    std::string order;
    char entry[16];
    for (int i = 0; i < 18; ++i) {
        const uint32_t word = i == 0 ? 0x07000000u : i <= 8 ? 0x2B080100u : i <= 16 ? 0x52080800u : 0xD3001010u;
        std::snprintf(entry, sizeof entry, "%02X%08X;", static_cast<unsigned>(i), static_cast<unsigned>(word));
        order += entry;
    }
    return WithSum("CMD:2000,CNT:01,DATA:" + order + ",");
}

struct Station {
    Station() : handOver(hub) {
        analysis.SetRcvQueue(&queue);
        analysis.SetSentList(&sent);
        analysis.SetComMng(&handOver);
        analysis.SetPartStore(&store);
        store.SetOwner(&handOver);
        Frame(UnitOrderReply(), sent, queue);
        analysis.AnalyzeLines();
        sent.Clear();
    }
    CDataMgr hub;
    HubHandOver handOver;
    ReceivedLineQueue queue;
    CSentCmdList sent;
    CPartCmdStore store;
    CAnalyzeRcvCmd analysis;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Station station;
    station.sent.Clear();
    Frame(std::string(reinterpret_cast<const char*>(data), size < kReceiveBufferSize ? size : kReceiveBufferSize),
          station.sent, station.queue);
    station.analysis.AnalyzeLines();
    return 0;
}
