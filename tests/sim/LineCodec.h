#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sim/Member.h"

namespace ksvsim {

// The station's side of the line format: MEMBER:VALUE sets separated by commas, then
// SUM:XX (the byte sum, modulo 256, of everything before "SUM:") and CR LF.
class LineCodec {
public:
    static std::uint8_t Checksum(std::string_view text);

    // The full line, "SUM:%02X" and CR LF included.
    static std::string Build(const MemberList& members);

    // A received line without its CR LF. Yields the members before SUM, or nullopt with the
    // reason in error (no "SUM:", a set without ':' or with an empty name, a wrong checksum).
    static std::optional<MemberList> Parse(std::string_view line, std::string& error);
};

}  // namespace ksvsim
