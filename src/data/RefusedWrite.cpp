/*
 * Works out which user write a refusal concerns, from a reply table, a command code or a mail's
 * text. FromReply checks the result first, lets FromWrite map the command to a kind of write, and
 * then settles the reason. FromWrite and FromMail leave the reason at its default, Refused, for
 * their callers to change.
 */
#include "data/RefusedWrite.h"

#include <charconv>
#include <string_view>

#include "comm/serial/CComToDataIF.h"
#include "comm/serial/replies/CCmdCheck.h"
#include "data/IsduRequest.h"

namespace {

// The first set of that name wins; the pointer returned is into the caller's table.
const MemValSet* FindSet(const MemValSet* sets, int count, std::string_view member) {
    for (int i = 0; sets != nullptr && i < count && i < CCmdCheck::kMaxSets; ++i) {
        if (member == sets[i].szMember) return &sets[i];
    }
    return nullptr;
}

std::optional<unsigned> HexValue(const MemValSet* set) {
    if (set == nullptr) return std::nullopt;
    const std::string_view text(set->szValue);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The whole text must be hexadecimal; a partly read or empty one gives none rather than a
    // wrong number.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<RefusedWrite> RefusedWrite::FromReply(const MemValSet* sets, int count) {
    const MemValSet* result = FindSet(sets, count, "RES");
    const bool unreadable = result != nullptr && std::string_view(result->szValue) == CComToDataIF::kUnreadableResult;
    if (result == nullptr || (std::string_view(result->szValue) != "NG" && !unreadable)) return std::nullopt;
    const auto code = HexValue(FindSet(sets, count, "CMD"));
    const auto unit = HexValue(FindSet(sets, count, "UNIT"));
    if (!code || *code > 0xFFFF) return std::nullopt;
    // A missing UNIT becomes 0 only so that FromWrite can name the kind; the next line drops the
    // result if that kind needs a unit.
    std::optional<RefusedWrite> refused = FromWrite(static_cast<uint16_t>(*code), unit.value_or(0));
    if (refused && refused->NamesUnit() && !unit) return std::nullopt;
    const MemValSet* status = FindSet(sets, count, CComToDataIF::kHttpStatusMember);
    if (refused && status != nullptr && IsStationErrorStatus(status->szValue)) refused->why = Why::StationError;
    // Set last so that it overrides StationError: with an unreadable reply the outcome is unknown
    // whatever the status.
    if (refused && unreadable) refused->why = Why::Unreadable;
    return refused;
}

std::optional<RefusedWrite> RefusedWrite::FromWrite(uint16_t code, uint32_t unit) {
    RefusedWrite write;
    // The station's own writes return before the unit check, so their unit stays 0 whatever was
    // passed.
    if (code == 0x0100 || code == 0x4100 || code == 0x1100) {
        write.what = code == 0x0100 ? What::Clock : code == 0x4100 ? What::ErrorLog : What::LatchReset;
        return write;
    }
    // Without this check the cast would turn unit 256 into unit 0.
    if (unit > 0xFF) return std::nullopt;
    write.unit = static_cast<uint8_t>(unit);
    if (code == 0x3110) {
        write.what = What::Settings;
    } else if (code == 0x5121 || code == 0x5122) {
        write.what = What::ForcedIo;
    } else {
        return std::nullopt;
    }
    return write;
}

std::optional<RefusedWrite> RefusedWrite::FromMail(std::string_view mailHex, uint32_t unit) {
    if (unit > 0xFF) return std::nullopt;
    RefusedWrite write;
    write.unit = static_cast<uint8_t>(unit);
    // The mail's kind is its first two letters: "OC", "DC" and "SW".
    if (mailHex.starts_with("4F43")) {
        write.what = What::OnCountClear;
    } else if (mailHex.starts_with("4443")) {
        write.what = What::PortStorageClear;
    } else if (mailHex.starts_with("5357")) {
        write.what = What::DeviceScan;
    } else if (IsduRequest::IsWriteMailText(mailHex)) {
        // An "IS" mail whose write flag is clear only reads and falls through to none.
        write.what = What::IolinkParams;
    } else {
        return std::nullopt;
    }
    return write;
}
