/*
 * Builds the payload of an ISDU request mail and interprets two related texts, a mail in
 * hexadecimal and a typed subindex. The functions share no state, but the write flag Make puts in
 * the port byte is the one IsWriteMailText looks for.
 */
#include "data/IsduRequest.h"

#include <algorithm>

std::vector<uint8_t> IsduRequest::Make(uint8_t port, bool read, uint16_t index, uint8_t subindex,
                                       const uint8_t* data, uint8_t dataLength) {
    // A read carries no data whatever was passed, and a null pointer counts as none.
    const uint8_t count = read || data == nullptr ? 0 : std::min(dataLength, kMaxData);
    std::vector<uint8_t> payload = {
        static_cast<uint8_t>((read ? 0 : kWriteFlag) | port),
        static_cast<uint8_t>(index >> 8),
        static_cast<uint8_t>(index & 0xFFu),
        subindex,
        count,
        0,
    };
    // One by one: a range insert here draws a false -Warray-bounds from g++ 12 at -O2 and -O3.
    for (uint8_t i = 0; i < count; ++i) payload.push_back(data[i]);
    return payload;
}

bool IsduRequest::IsWriteMailText(std::string_view hex) {
    constexpr std::string_view kTag = "4953";
    if (hex.size() < kTag.size() + 2 || hex.substr(0, kTag.size()) != kTag) return false;
    // The port byte's high digit holds the write flag.
    const char high = hex[kTag.size()];
    // Digits from 8 up have bit 7 set: "495382" is a write, "495302" is not.
    return (high >= '8' && high <= '9') || (high >= 'A' && high <= 'F') || (high >= 'a' && high <= 'f');
}

uint8_t IsduRequest::ParseSubindex(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    uint32_t value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        value = value * 10u + static_cast<uint32_t>(text[pos] - '0');
    }
    // Unsigned wrap keeps the low byte right: "-1" gives 255 and "300" gives 44.
    return static_cast<uint8_t>((negative ? 0u - value : value) & 0xFFu);
}
