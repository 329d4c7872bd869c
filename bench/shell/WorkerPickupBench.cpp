// Wall time from a reply's last byte written on the pseudo-terminal to the line lying framed in the
// received queue, where the 100 ms analysis hands it to the hub: picked up by the main window's
// worker (CPollWorker) against a loop that starts its next pass at once, as the worker did before
// it waited for work. Each pass is the receive step, whose read itself sleeps until bytes come,
// a wake or its longest wait ends it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "StationFixture.h"
#include "app/CPollWorker.h"
#include "comm/serial/CSaveComList.h"
#include "comm/serial/CSentCmdList.h"
#include "comm/serial/PtyPair.h"
#include "comm/serial/ReceivedLineQueue.h"

namespace {

using namespace station_fixture;
using Clock = std::chrono::steady_clock;

// The port side of the link; Pass is the worker's receive step.
class Link {
public:
    static constexpr std::chrono::milliseconds kBetweenReplies{5};

    Link() {
        m_port.SetRcvList(&m_queue);
        m_port.SetSentCmdList(&m_sent);
    }
    ~Link() { m_port.ClosePort(); }
    bool Open() { return !m_pty.Path().empty() && m_port.OpenPort(m_pty.Path()); }
    void Pass() {
        m_port.ReceiveCmd();
        if (m_queue.GetCount() > 0 && m_pickedUp.load() == Clock::time_point{}) m_pickedUp.store(Clock::now());
    }
    // Seconds from the write of the exchange's reply to its pickup. As on the link, the reply
    // comes some time after the last one, while the worker waits (not timed).
    double Deliver(const Exchange& exchange) {
        std::this_thread::sleep_for(kBetweenReplies);
        m_sent.Add(exchange.sent);
        m_pickedUp.store(Clock::time_point{});
        const Clock::time_point written = Clock::now();
        if (!m_pty.Send(exchange.wire)) return -1;
        while (m_pickedUp.load() == Clock::time_point{}) std::this_thread::yield();
        const double seconds = std::chrono::duration<double>(m_pickedUp.load() - written).count();
        m_queue.Clear();
        m_sent.Clear();
        return seconds;
    }

private:
    PtyPair m_pty;
    ReceivedLineQueue m_queue;
    CSentCmdList m_sent;
    CSaveComList m_port;
    std::atomic<Clock::time_point> m_pickedUp{};
};

void RunPickup(benchmark::State& state, Link& link) {
    const Exchange exchange = MakeExchange(0x6000, 0x02, ProcessDataMembers());
    for (auto _ : state) {
        const double seconds = link.Deliver(exchange);
        if (seconds < 0) {
            state.SkipWithError("the reply could not be written");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_PickupByWaitingWorker(benchmark::State& state) {
    Link link;
    if (!link.Open()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    CPollWorker worker([&link] { link.Pass(); });
    worker.SetPolling(true);
    RunPickup(state, link);
    worker.Stop();
}

void BM_PickupBySpinningLoop(benchmark::State& state) {
    Link link;
    if (!link.Open()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    std::atomic<bool> stop{false};
    std::thread spinner([&] {
        while (!stop.load()) link.Pass();
    });
    RunPickup(state, link);
    stop.store(true);
    spinner.join();
}

// One receive step with nothing arriving: how long the read waits for bytes or a wake.
void BM_IdleReceivePass(benchmark::State& state) {
    Link link;
    if (!link.Open()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    for (auto _ : state) link.Pass();
}

BENCHMARK(BM_IdleReceivePass)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PickupByWaitingWorker)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_PickupBySpinningLoop)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
