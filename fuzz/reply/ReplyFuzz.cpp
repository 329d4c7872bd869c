// libFuzzer target: arbitrary bytes through the received-line framing, the line check, the match
// with a sent command, the member check and the hand-over. Every line that passes the line check
// is first listed as sent (its own text as the sent line), so that the deeper steps are reached.
// Built and run by hand with scripts/fuzz-run.sh reply, not by the test build.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "comm/serial/replies/CAnalyzeRcvCmd.h"
#include "comm/serial/replies/CCmdCheck.h"
#include "comm/serial/replies/CPartCmdStore.h"
#include "comm/serial/CSaveComList.h"
#include "comm/serial/CSentCmdList.h"
#include "comm/serial/ReceivedLineQueue.h"
#include "comm/serial/replies/ReplyHandOverIF.h"

namespace {

constexpr size_t kReceiveBufferSize = 3072;

class CountingHub : public ReplyHandOverIF {
public:
    bool HandOverReply(const MemValSet* sets, int count) override { return sets[0].szMember[0] != 0 && count > 0; }
    bool HandOverMultiReply(const std::vector<MemValSet>& sets) override { return !sets.empty(); }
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

struct Reception {
    Reception() {
        analysis.SetRcvQueue(&queue);
        analysis.SetSentList(&sent);
        analysis.SetComMng(&hub);
        analysis.SetPartStore(&store);
        store.SetOwner(&hub);
    }
    ReceivedLineQueue queue;
    CSentCmdList sent;
    CPartCmdStore store;
    CountingHub hub;
    CAnalyzeRcvCmd analysis;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once: the analysis and its tables are large. Only the sent list starts empty.
    static Reception reception;
    ReceivedLineQueue& queue = reception.queue;
    CSentCmdList& sent = reception.sent;
    sent.Clear();

    std::string received(reinterpret_cast<const char*>(data), size < kReceiveBufferSize ? size : kReceiveBufferSize);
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
    reception.analysis.AnalyzeLines();
    return 0;
}
