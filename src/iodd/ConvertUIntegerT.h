#pragma once

#include <cstdint>

// Byte conversions of unsigned integer values, right-aligned in a big-endian container of 1, 2,
// 4 or 8 octets.
class ConvertUIntegerT {
public:
    static uint8_t ContainerBytes(int64_t bitLength);
};
