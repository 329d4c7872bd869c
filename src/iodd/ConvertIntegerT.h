#pragma once

#include <cstdint>

// Byte conversions of signed integer values, right-aligned in a big-endian container of 1, 2, 4
// or 8 octets.
class ConvertIntegerT {
public:
    // The octets in which a value of the bit length travels; 0 outside 1 to 64 bits.
    static uint8_t ContainerBytes(int64_t bitLength);
};
