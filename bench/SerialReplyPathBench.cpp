// Thread CPU of one serial reply on its whole road: the bytes arrive on a pseudo-terminal, the
// port reads and frames them, the line is checked, matched with its sent command and its members
// checked, the converter stores it into the model of an 18-unit station and the hub runs its
// post-reply step. The reference is the time the same reply takes on the wire at 115200 baud,
// 10 bits a character. Goals: at most 1/1000 of the wire time for each reply of the cyclic poll
// (6000, 6010, 3000, 7010), at most 1/250 for the shortest reply (1000, 32 characters).
// The clock starts once the reply has arrived, that is once the pseudo-terminal has handed the
// written bytes on to the port's input queue: otherwise the first read waits for the kernel's
// hand-off of the writing side, and the thread CPU of that wait (a switch away and back, longer
// the busier the machine) would be charged to the road.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "PathTiming.h"
#include "StationFixture.h"
#include "comm/serial/CSaveComList.h"
#include "comm/serial/CSentCmdList.h"
#include "comm/serial/PtyPair.h"
#include "comm/serial/ReceivedLineQueue.h"
#include "comm/serial/replies/CAnalyzeRcvCmd.h"
#include "comm/serial/replies/CPartCmdStore.h"

namespace {

using namespace station_fixture;

// A second reader of the port's terminal that only looks: how many bytes its input queue holds.
class ArrivalWatch {
public:
    explicit ArrivalWatch(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK)) {}
    ~ArrivalWatch() {
        if (m_fd >= 0) ::close(m_fd);
    }
    ArrivalWatch(const ArrivalWatch&) = delete;
    ArrivalWatch& operator=(const ArrivalWatch&) = delete;

    // Waits until the queue holds count bytes: poll hands pending bytes on, the count says all did.
    bool WaitFor(size_t count) const {
        for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
            pollfd waiting{m_fd, POLLIN, 0};
            ::poll(&waiting, 1, 1);
            int queued = 0;
            if (::ioctl(m_fd, FIONREAD, &queued) == 0 && static_cast<size_t>(queued) >= count) return true;
        }
        return false;
    }

private:
    static constexpr int kMostAttempts = 5000;
    int m_fd;
};

class SerialStation {
public:
    SerialStation() : m_handOver(m_hub) {
        m_port.SetRcvList(&m_queue);
        m_port.SetSentCmdList(&m_sent);
        m_analysis.SetRcvQueue(&m_queue);
        m_analysis.SetSentList(&m_sent);
        m_analysis.SetComMng(&m_handOver);
        m_analysis.SetPartStore(&m_store);
        m_store.SetOwner(&m_handOver);
    }
    ~SerialStation() { m_port.ClosePort(); }

    bool Open() {
        if (m_pty.Path().empty() || !m_port.OpenPort(m_pty.Path())) return false;
        m_arrival = std::make_unique<ArrivalWatch>(m_pty.Path());
        return true;
    }
    CDataMgr& Hub() { return m_hub; }

    // The station writes the reply; the figure is the thread CPU from the first read until the
    // hub has taken it.
    bool Deliver(const Exchange& exchange, double& cpuMicros) {
        m_sent.Add(exchange.sent);
        if (!m_pty.Send(exchange.wire) || !m_arrival->WaitFor(exchange.wire.size())) return false;
        const double start = PathTiming::ThreadCpuMicros();
        for (int call = 0; m_queue.GetCount() == 0; ++call) {
            if (call == kMostReads || !m_port.ReceiveCmd()) return false;
        }
        const bool handled = m_analysis.AnalyzeLines();
        cpuMicros = PathTiming::ThreadCpuMicros() - start;
        m_sent.RemoveAnswered();
        return handled;
    }

private:
    // The reply is in the port's queue before the first read: a few reads take all of it.
    static constexpr int kMostReads = 100;

    CDataMgr m_hub;
    HubHandOver m_handOver;
    PtyPair m_pty;
    ReceivedLineQueue m_queue;
    CSentCmdList m_sent;
    CPartCmdStore m_store;
    CSaveComList m_port;
    CAnalyzeRcvCmd m_analysis;
    std::unique_ptr<ArrivalWatch> m_arrival;
};

struct ReplyKind {
    uint16_t code;
    std::string (*members)();
    const char* requestMembers;
    double goal;
};

const ReplyKind kKinds[] = {
    {0x1000, ManifoldDiagMembers, "", 1.0 / 250},
    {0x6000, ProcessDataMembers, "", 1.0 / 1000},
    {0x6010, CurrentUnitDataMembers, kCurrentDataUnit, 1.0 / 1000},
    {0x3000, CheckValueMembers, "", 1.0 / 1000},
    {0x7010, ReadOnlyDataMembers, "", 1.0 / 1000},
};

void BM_SerialReplyToHub(benchmark::State& state) {
    const ReplyKind& kind = kKinds[state.range(0)];
    SerialStation station;
    double ignored = 0;
    if (!station.Open() || !station.Deliver(MakeExchange(0x2000, 0x01, UnitOrderMembers()), ignored) ||
        station.Hub().GetUnitCount() != 18) {
        state.SkipWithError("the station did not come up");
        return;
    }
    const Exchange exchange = MakeExchange(kind.code, 0x02, kind.members(), kind.requestMembers);
    PathTiming timing;
    timing.SetReference(WireMicros(exchange.wire.size()));
    for (auto _ : state) {
        double cpu = 0;
        if (!station.Deliver(exchange, cpu)) {
            state.SkipWithError("a reply was not handled");
            return;
        }
        timing.AddFigure(cpu);
    }
    state.counters["line_chars"] = static_cast<double>(exchange.wire.size());
    timing.Report(state, kind.goal, true);
}
// Arguments: 1000 (shortest), 6000, 6010, 3000, 7010.
BENCHMARK(BM_SerialReplyToHub)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
