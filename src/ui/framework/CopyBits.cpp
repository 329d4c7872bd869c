/*
 * Copies a run of bits between two byte buffers, one bit at a time, after checking both ranges.
 */
#include "ui/framework/CopyBits.h"

namespace {

bool FitsIn(uint32_t lengthBits, uint32_t start, uint32_t count) {
    return static_cast<uint64_t>(start) + count <= lengthBits;
}

}  // namespace

bool CopyBits(uint8_t* dst, uint32_t dstBits, uint32_t dstStart, const uint8_t* src, uint32_t srcBits,
              uint32_t srcStart, uint32_t count) {
    if (!FitsIn(dstBits, dstStart, count) || !FitsIn(srcBits, srcStart, count)) return false;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t from = srcStart + k;
        const uint32_t to = dstStart + k;
        // Bit 0 is a byte's highest: bit 10 is in byte 1 under 0x80 >> 2 = 0x20. Only that bit of
        // the byte changes.
        const uint8_t toMask = static_cast<uint8_t>(0x80u >> (to % 8));
        if (src[from / 8] & (0x80u >> (from % 8)))
            dst[to / 8] |= toMask;
        else
            dst[to / 8] &= static_cast<uint8_t>(~toMask);
    }
    return true;
}
