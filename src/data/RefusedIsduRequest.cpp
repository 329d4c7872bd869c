/*
 * Recognises a refused ISDU request in a reply's member table and extracts the parameter it asked
 * for. FromReply first demands a refusal of command E210, then all four naming members, so the
 * caller gets a complete request or nothing.
 */
#include "data/RefusedIsduRequest.h"

#include <charconv>
#include <string_view>

#include "comm/serial/replies/CCmdCheck.h"

namespace {

constexpr uint8_t kWriteFlag = 0x80;

// The first set of that name decides: if its value is unusable the result is none, even when a
// later set would do.
std::optional<unsigned> HexMember(const MemValSet* sets, int count, std::string_view member, unsigned limit) {
    for (int i = 0; sets != nullptr && i < count && i < CCmdCheck::kMaxSets; ++i) {
        if (member != sets[i].szMember) continue;
        const std::string_view text(sets[i].szValue);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
        // from_chars stops at the first non-digit, so without the end check "12G" would pass as
        // 0x12.
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > limit)
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<RefusedIsduRequest> RefusedIsduRequest::FromReply(const MemValSet* sets, int count) {
    const auto code = HexMember(sets, count, "CMD", 0xFFFF);
    bool refused = false;
    for (int i = 0; sets != nullptr && i < count && i < CCmdCheck::kMaxSets; ++i)
        refused = refused || (std::string_view(sets[i].szMember) == "RES" && std::string_view(sets[i].szValue) == "NG");
    // A missing or malformed CMD leaves code empty, which never equals the number, so it returns
    // here too.
    if (!refused || code != 0xE210u) return std::nullopt;
    const auto unit = HexMember(sets, count, "UNIT", 0xFF);
    const auto port = HexMember(sets, count, "PORT", 0xFF);
    const auto index = HexMember(sets, count, "INDEX", 0xFFFF);
    const auto subindex = HexMember(sets, count, "SUBINDEX", 0xFF);
    if (!unit || !port || !index || !subindex) return std::nullopt;
    RefusedIsduRequest request;
    request.unit = static_cast<uint8_t>(*unit);
    // PORT carries the write flag in bit 7: 0x82 becomes port 2 with write set.
    request.port = static_cast<uint8_t>(*port & ~kWriteFlag);
    request.write = (*port & kWriteFlag) != 0;
    request.index = static_cast<uint16_t>(*index);
    request.subindex = static_cast<uint8_t>(*subindex);
    return request;
}
