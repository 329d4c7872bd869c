// libFuzzer target: arbitrary bytes through the received-line framing, the line check, the match
// with a sent command, the member check and the hand-over into a real data hub of 18 units, so
// that every reply converter and the post-reply step of the hub see what a station might send.
// Every line that passes the line check is first listed as sent. The hub, the analysis and the
// part store live across inputs; the sent list starts empty for each.
// Built and run by hand with scripts/fuzz-run.sh replyhub, not by the test build.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../ReplyFraming.h"
#include "StationFixture.h"
#include "comm/serial/replies/CPartCmdStore.h"

namespace {

constexpr size_t kReceiveBufferSize = 3072;

struct Station {
    Station() : handOver(hub) {
        analysis.SetRcvQueue(&queue);
        analysis.SetSentList(&sent);
        analysis.SetComMng(&handOver);
        analysis.SetPartStore(&store);
        store.SetOwner(&handOver);
        Frame(station_fixture::MakeExchange(0x2000, 0x01, station_fixture::UnitOrderMembers()).wire, sent, queue);
        analysis.AnalyzeLines();
        sent.Clear();
    }
    CDataMgr hub;
    station_fixture::HubHandOver handOver;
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
