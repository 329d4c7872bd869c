/*
 * Tells whether a request falls under a fault's ISDU scope: AskedIn decodes the index out of the
 * request, and Covers looks it up in the list.
 */
#include "sim/IsduScope.h"

#include <algorithm>

#include "sim/Hex.h"

namespace ksvsim {

bool IsduScope::Covers(std::optional<std::uint16_t> asked) const {
    if (indexes.empty()) return true;
    return asked && std::find(indexes.begin(), indexes.end(), *asked) != indexes.end();
}

std::optional<std::uint16_t> IsduScope::AskedIn(const MemberList& request) {
    constexpr std::uint16_t kMailCode = 0xE210;
    constexpr size_t kIndexEnd = 5;  // "IS", the port byte, then the index high byte first
    if (request.empty() || ParseHexNumber(request.front().value) != kMailCode) return std::nullopt;
    // A request without DATA yields empty text, which decodes to zero bytes and fails the length
    // check below.
    const auto mail = FromHex(FindValue(request, "DATA").value_or(""));
    if (!mail || mail->size() < kIndexEnd || (*mail)[0] != 'I' || (*mail)[1] != 'S') return std::nullopt;
    return static_cast<std::uint16_t>((*mail)[3] << 8 | (*mail)[4]);
}

}  // namespace ksvsim
