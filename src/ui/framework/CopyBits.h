#pragma once

#include <cstdint>

// Copies count bits from src to dst, bit i being mask 0x80 >> (i % 8) of byte i / 8. Lengths are
// the buffers' sizes in bits. A copy that would leave either buffer answers false and copies
// nothing; the bounds are compared in 64 bits, so a start near 2^32 cannot wrap past the check.
bool CopyBits(uint8_t* dst, uint32_t dstBits, uint32_t dstStart, const uint8_t* src, uint32_t srcBits,
              uint32_t srcStart, uint32_t count);
