// Normalising, parsing, checking and flattening the largest web-API replies: the read-only data
// (512 bytes as 1024 hexadecimal digits) and a full error-log page of 32 records.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "comm/serial/replies/CCmdCheck.h"
#include "comm/serial/MemValSet.h"
#include "comm/serial/replies/SetTypeInfo.h"
#include "comm/webapi/CmdInfo_GetLogData.h"
#include "comm/webapi/CmdInfo_GetReadOnlyData.h"
#include "comm/webapi/JsonReplyChecker.h"

namespace {

std::string ReadOnlyDataReply() {
    return R"({"cmd":{"data":)" + std::string(1024, 'A') + "}}";
}

std::string ErrorLogPageReply() {
    std::string reply = R"({"cmd":{"pos":0000,"req":20,"num":20,"data":[)";
    for (int i = 0; i < 32; ++i) reply += (i ? "," : "") + std::string(32, "0123456789ABCDEF"[i % 16]);
    return reply + "]}}";
}

const std::string& ReplyOf(int which) {
    static const std::string replies[] = {ReadOnlyDataReply(), ErrorLogPageReply()};
    return replies[which];
}

std::vector<SetTypeInfo> ChecksOf(int which) {
    if (which == 0) return CmdInfo_GetReadOnlyData(0x7010).GetReplyCheckList();
    return CmdInfo_GetLogData(0x4000).GetReplyCheckList();
}

// The checker writes a trace line per test to standard error; keep them off the terminal.
struct SilenceTrace {
    SilenceTrace() { std::freopen("/dev/null", "w", stderr); }
};

void BM_Normalize(benchmark::State& state) {
    const std::string& reply = ReplyOf(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(JsonReplyChecker::Normalize(reply));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}

void BM_Parse(benchmark::State& state) {
    const std::string normalized = JsonReplyChecker::Normalize(ReplyOf(static_cast<int>(state.range(0))));
    nlohmann::json value;
    for (auto _ : state) benchmark::DoNotOptimize(JsonReplyChecker::Parse(normalized, value));
}

void BM_CheckAllEntries(benchmark::State& state) {
    static SilenceTrace silence;
    const int which = static_cast<int>(state.range(0));
    const std::string& reply = ReplyOf(which);
    const std::vector<SetTypeInfo> checks = ChecksOf(which);
    for (auto _ : state) {
        for (const SetTypeInfo& entry : checks)
            benchmark::DoNotOptimize(JsonReplyChecker::CheckEntry(reply, entry));
    }
}

void BM_Flatten(benchmark::State& state) {
    static SilenceTrace silence;
    const std::string& reply = ReplyOf(static_cast<int>(state.range(0)));
    static MemValSet table[CCmdCheck::kMaxSets];
    int count = 0;
    for (auto _ : state) benchmark::DoNotOptimize(JsonReplyChecker::Flatten(reply, table, count));
}

}  // namespace

// Argument 0: read-only data (7010); 1: error-log page (4000).
BENCHMARK(BM_Normalize)->Arg(0)->Arg(1);
BENCHMARK(BM_Parse)->Arg(0)->Arg(1);
BENCHMARK(BM_CheckAllEntries)->Arg(0)->Arg(1);
BENCHMARK(BM_Flatten)->Arg(0)->Arg(1);
