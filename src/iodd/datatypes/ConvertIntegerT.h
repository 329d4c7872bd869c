#pragma once

#include <cstdint>
#include <span>
#include <string>

// Byte conversions of signed integer values, right-aligned in a big-endian container of 1, 2, 4
// or 8 octets.
class ConvertIntegerT {
public:
    // The octets in which a value of the bit length travels; 0 outside 1 to 64 bits.
    static uint8_t ContainerBytes(int64_t bitLength);
    // The container of the bit length as a big-endian number; bytes at or beyond byteCount read
    // as zero.
    static uint64_t ReadContainer(const uint8_t* bytes, uint8_t byteCount, int64_t bitLength);
    // The low octets of the value, big-endian, as many as the container of the bit length holds;
    // false when the buffer is smaller.
    static bool WriteContainer(uint64_t value, int64_t bitLength, std::span<uint8_t> buffer,
                               uint8_t& byteCount);

    // "%lld" of the low bitLength bits read as two's complement; false (empty text) for a bit
    // length outside 2 to 64.
    static bool BytesToText(const uint8_t* bytes, uint8_t byteCount, int64_t bitLength, std::string& text);
    // A text with "-" is negative and its digits (decimal, or hexadecimal after "0x") follow the
    // first "-". A bit length of 0
    // or above 64 is refused with the count 0. A value too large for the container keeps its low
    // octets.
    static bool TextToBytes(const std::string& text, int64_t bitLength, std::span<uint8_t> buffer,
                            uint8_t& byteCount);
};
