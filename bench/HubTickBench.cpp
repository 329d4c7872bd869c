// Thread CPU of one 100 ms tick of the data hub for a full 18-unit station: the analysis of the
// replies that arrived in the tick (line check, match with the sent command, member check), their
// conversion into the model and the post-reply step of each. The reference is the budget of a
// tick, 1 ms; the goal is to stay within it.
#include <benchmark/benchmark.h>

#include <vector>

#include "PathTiming.h"
#include "StationFixture.h"
#include "comm/serial/CSaveComList.h"
#include "comm/serial/CSentCmdList.h"
#include "comm/serial/ReceivedLineQueue.h"
#include "comm/serial/replies/CAnalyzeRcvCmd.h"
#include "comm/serial/replies/CPartCmdStore.h"

namespace {

using namespace station_fixture;

constexpr double kTickBudgetMicros = 1000;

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
    if (!deliver({MakeExchange(0x2000, 1, UnitOrderMembers())}) || hub.GetUnitCount() != 18) {
        state.SkipWithError("the unit order was not taken");
        return;
    }
    const std::vector<Exchange> tick = {
        MakeExchange(0x1000, 2, ManifoldDiagMembers()),
        MakeExchange(0x6000, 3, ProcessDataMembers()),
        MakeExchange(0x3000, 4, CheckValueMembers()),
    };
    PathTiming timing;
    timing.SetReference(kTickBudgetMicros);
    for (auto _ : state) {
        const double start = PathTiming::ThreadCpuMicros();
        const bool handled = deliver(tick);
        timing.AddFigure(PathTiming::ThreadCpuMicros() - start);
        if (!handled) {
            state.SkipWithError("a reply was not handled");
            return;
        }
    }
    state.counters["replies_per_tick"] = static_cast<double>(tick.size());
    timing.Report(state, 1.0, false);
}
BENCHMARK(BM_HubTickFullStation)->Unit(benchmark::kMicrosecond);

}  // namespace
