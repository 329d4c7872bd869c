/*
 * Builds and parses one line of the station's format. Both directions use Checksum over the same
 * bytes, the comma before "SUM:" included, so a line from Build passes the check in Parse.
 */
#include "sim/LineCodec.h"

#include "sim/Hex.h"

namespace ksvsim {

std::uint8_t LineCodec::Checksum(std::string_view text) {
    unsigned sum = 0;
    // char may be signed, and a byte above 0x7F would then lower the sum without the cast.
    for (char byte : text) sum += static_cast<unsigned char>(byte);
    return static_cast<std::uint8_t>(sum & 0xFF);
}

std::string LineCodec::Build(const MemberList& members) {
    std::string line;
    for (const Member& member : members) {
        line += member.name;
        line += ':';
        line += member.value;
        line += ',';
    }
    const std::uint8_t sum = Checksum(line);
    line += "SUM:" + ToHex(sum, 2) + "\r\n";
    return line;
}

std::optional<MemberList> LineCodec::Parse(std::string_view line, std::string& error) {
    const size_t sumAt = line.rfind(",SUM:");
    if (sumAt == std::string_view::npos) {
        error = "no SUM member";
        return std::nullopt;
    }
    const auto sentSum = ParseHexNumber(line.substr(sumAt + 5));
    // The + 1 takes in the comma before "SUM:". For "A:1,SUM:D8" the bytes 41 3A 31 2C add up to
    // D8.
    const std::uint8_t sum = Checksum(line.substr(0, sumAt + 1));
    if (!sentSum || *sentSum != sum) {
        error = "checksum differs: line carries " + std::string(line.substr(sumAt + 5)) + ", bytes sum to " + ToHex(sum, 2);
        return std::nullopt;
    }
    MemberList members;
    std::string_view rest = line.substr(0, sumAt);
    while (true) {
        const size_t comma = rest.find(',');
        // Without a further comma the count is npos, which takes the whole rest. Only the first
        // colon splits a set, so "A:1:2" has the value "1:2".
        const std::string_view set = rest.substr(0, comma);
        const size_t colon = set.find(':');
        if (colon == std::string_view::npos || colon == 0) {
            error = "set without a member name: \"" + std::string(set) + "\"";
            return std::nullopt;
        }
        members.push_back({std::string(set.substr(0, colon)), std::string(set.substr(colon + 1))});
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    return members;
}

}  // namespace ksvsim
