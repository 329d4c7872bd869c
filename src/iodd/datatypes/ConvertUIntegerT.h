#pragma once

#include <cstdint>
#include <span>
#include <string>

// Byte conversions of unsigned integer values, right-aligned in a big-endian container of 1, 2,
// 4 or 8 octets.
class ConvertUIntegerT {
public:
    static uint8_t ContainerBytes(int64_t bitLength);
    // "%llu" of the low bitLength bits; false (empty text) for a bit length outside 2 to 64.
    static bool BytesToText(const uint8_t* bytes, uint8_t byteCount, int64_t bitLength, std::string& text);
    // Decimal, or hexadecimal after "0x". A "-" and everything before it are dropped: the text -5
    // writes 5. A bit length of 0 or above
    // 64 is refused with the count 0.
    static bool TextToBytes(const std::string& text, int64_t bitLength, std::span<uint8_t> buffer,
                            uint8_t& byteCount);
};
