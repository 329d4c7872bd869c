#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The payload of an "IS" unit mail: port (bit 7 set for a write), big-endian ISDU index,
// subindex, number of data bytes, a zero byte, then the data bytes of a write.
class IsduRequest {
public:
    static constexpr uint8_t kHeaderSize = 6;
    static constexpr uint8_t kMaxData = 232;
    static constexpr uint8_t kWriteFlag = 0x80;

    // Data beyond kMaxData bytes is left out.
    static std::vector<uint8_t> Make(uint8_t port, bool read, uint16_t index, uint8_t subindex, const uint8_t* data,
                                     uint8_t dataLength);
    // A subindex typed as decimal text: leading blanks and a sign allowed, reading stops at the
    // first other character; the low byte of the number. An empty text gives 0.
    static uint8_t ParseSubindex(std::string_view text);
    // Whether a mail's DATA text (hexadecimal) is an "IS" mail that writes.
    static bool IsWriteMailText(std::string_view hex);
};
