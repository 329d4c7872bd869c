// libFuzzer target: arbitrary reply bytes through the trace mask, the normaliser, the parser,
// every kind of entry check and the flattener, then through the reply conversion of two
// commands. Any crash, sanitizer report or table record without its terminator is a fault.
//
// Built and run by hand with scripts/fuzz-run.sh webreply, not by the test build.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "comm/serial/replies/CCmdCheck.h"
#include "comm/serial/MemValSet.h"
#include "comm/serial/replies/SetTypeInfo.h"
#include "comm/webapi/CmdInfo_GetLogData.h"
#include "comm/webapi/CmdInfo_SendAnyMail.h"
#include "comm/webapi/CommandInfo.h"
#include "comm/webapi/HttpTraceMask.h"
#include "comm/webapi/JsonReplyChecker.h"

namespace {

std::vector<SetTypeInfo> MakeEntries() {
    std::vector<SetTypeInfo> entries = CommandInfo::MakeStatusCheckList();
    const char* pointers[] = {"/cmd", "/cmd/data", "/cmd/unit", "/cmd/data/0", "/cmd/a/b"};
    for (const char* pointer : pointers) {
        for (int32_t kind = -1; kind <= 13; ++kind) {
            SetTypeInfo entry;
            entry.SetMember(pointer);
            entry.nKind = kind;
            entry.nParam = kind == 3 ? 12 : 4;
            entries.push_back(entry);
        }
    }
    return entries;
}

void RequireTerminated(const MemValSet* table, int count) {
    if (count < 0 || count > CCmdCheck::kMaxSets) std::abort();
    for (int i = 0; i < count; ++i) {
        if (std::memchr(table[i].szMember, 0, sizeof table[i].szMember) == nullptr) std::abort();
        if (std::memchr(table[i].szValue, 0, sizeof table[i].szValue) == nullptr) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<SetTypeInfo> entries = MakeEntries();
    static CmdInfo_GetLogData log(0x4000);
    static CmdInfo_SendAnyMail mail(0xE210);

    const std::string text(reinterpret_cast<const char*>(data), size);
    HttpTraceMask::MaskBody(text);
    nlohmann::json value;
    JsonReplyChecker::Parse(JsonReplyChecker::Normalize(text), value);
    for (const SetTypeInfo& entry : entries) JsonReplyChecker::CheckMember(value, entry);

    static MemValSet flat[CCmdCheck::kMaxSets];
    int flatCount = -1;
    if (!JsonReplyChecker::Flatten(text, flat, flatCount)) return 0;
    RequireTerminated(flat, flatCount);

    static MemValSet out[CCmdCheck::kMaxSets];
    int outCount = -1;
    if (log.ConvertReply(out, outCount, "/api/v1/log/0023/05", nullptr, 0, flat, flatCount)) {
        RequireTerminated(out, outCount);
    }
    // The flattened reply doubles as a request body, as a mail's body is flattened the same way.
    if (mail.ConvertReply(out, outCount, "/api/v1/direct", flat, flatCount, flat, flatCount)) {
        RequireTerminated(out, outCount);
    }
    mail.HasDataForDataMgr(flat, flatCount);
    return 0;
}
