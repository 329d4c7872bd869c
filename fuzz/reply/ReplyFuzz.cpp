// libFuzzer target: arbitrary bytes through the received-line framing, the line check, the match
// with a sent command, the member check and the hand-over, each line listed as sent first
// (ReplyFraming.h). The analysis lives across inputs; the sent list starts empty for each.
// Built and run by hand with scripts/fuzz-run.sh reply, not by the test build.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../ReplyFraming.h"
#include "comm/serial/replies/CPartCmdStore.h"
#include "comm/serial/replies/ReplyHandOverIF.h"

namespace {

constexpr size_t kReceiveBufferSize = 3072;

class CountingHub : public ReplyHandOverIF {
public:
    bool HandOverReply(const MemValSet* sets, int count) override { return sets[0].szMember[0] != 0 && count > 0; }
    bool HandOverMultiReply(const std::vector<MemValSet>& sets) override { return !sets.empty(); }
};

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
    reception.sent.Clear();
    Frame(std::string(reinterpret_cast<const char*>(data), size < kReceiveBufferSize ? size : kReceiveBufferSize),
          reception.sent, reception.queue);
    reception.analysis.AnalyzeLines();
    return 0;
}
