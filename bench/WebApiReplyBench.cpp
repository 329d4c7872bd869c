// Thread CPU of one web-API reply on its whole road from the received body to the hub: the
// transport manager takes the reply off its received list, finds the command by its URL, checks
// the body, flattens and converts it and hands it to the hub of an 18-unit station, which stores
// it and runs its post-reply step; the trace of the step is included (it is off unless asked
// for). The reply is the read-only data (7010) with the 256 bytes the station sends. The
// reference is the budget of 50 us.
#include <benchmark/benchmark.h>

#include <string>

#include "PathTiming.h"
#include "StationFixture.h"
#include "comm/serial/replies/CCmdCheck.h"
#include "comm/webapi/HttpComManager.h"
#include "data/StationImage.h"
#include "platform/HttpTransport.h"

namespace {

using namespace station_fixture;

constexpr double kBudgetMicros = 50;

// Answers every request at once with the same body.
class AnsweringTransport : public platform::HttpTransport {
public:
    explicit AnsweringTransport(std::string body) : m_body(std::move(body)) {}
    platform::HttpResponse Perform(const platform::HttpRequest&) override {
        platform::HttpResponse response;
        response.completed = true;
        response.status = 200;
        response.headers = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
        response.body = m_body;
        return response;
    }
    void Abort() override {}

private:
    std::string m_body;
};

// The station's form: every value but "unit" a bare token.
std::string ReadOnlyDataBody() { return "{\"cmd\":{\"data\":" + HexBytes(kReadOnlyBytes, 0x41) + "}}"; }

bool BuildUnits(CDataMgr& hub) {
    MemValSet table[CCmdCheck::kMaxSets];
    int count = 0;
    const std::string line = MakeExchange(0x2000, 1, UnitOrderMembers()).wire;
    return CCmdCheck::CheckCommon(line.substr(0, line.size() - 2).c_str(), table, count) &&
           hub.ReceiveReply(table, count) && hub.GetUnitCount() == 18;
}

void BM_WebReplyToHub(benchmark::State& state) {
    CDataMgr hub;
    if (!BuildUnits(hub)) {
        state.SkipWithError("the units were not built");
        return;
    }
    AnsweringTransport transport(ReadOnlyDataBody());
    HttpComManager manager(transport, [] { return std::string("0a4f113b"); });
    manager.SetAddress("127.0.0.1");
    manager.SetDataIF(&hub);
    PathTiming timing;
    timing.SetReference(kBudgetMicros);
    for (auto _ : state) {
        if (!manager.ReserveSend(0x7010, {}, SendQueuePosition::Back) || !manager.SendNext() || !manager.Receive()) {
            state.SkipWithError("the request was not answered");
            return;
        }
        const double start = PathTiming::ThreadCpuMicros();
        const bool handled = manager.AnalyzeReceived();
        timing.AddFigure(PathTiming::ThreadCpuMicros() - start);
        if (!handled) {
            state.SkipWithError("the reply was not handled");
            return;
        }
    }
    // The hub must hold the data of the reply, or the figure measured a refusal.
    DataBlock stored(nullptr, StationImage::kReadOnlyDataSize, kStationReadOnlyData, DataBlock::kModePlain, 0,
                     DataBlock::kSelectorPointer);
    hub.GetStationData(&stored);
    if (stored.pData == nullptr || stored.pData[0] != 0x41) state.SkipWithError("the hub did not take the reply");
    timing.Report(state, 1.0, false);
}
BENCHMARK(BM_WebReplyToHub)->Unit(benchmark::kMicrosecond);

}  // namespace
