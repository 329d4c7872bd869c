#pragma once

#include <cstdint>

// One item of a unit's settings memory map. The item's bytes, read in order, form one big-endian
// integer; an element is the nElemWidth-bit field that starts nBitPos bits above its least
// significant bit.
struct MemMapItem {
    // The id of the item a failed look-up leaves behind.
    static constexpr int32_t kNotFoundId = 85;

    int32_t nId = kNotFoundId;
    uint16_t wByteSize = 0;
    uint16_t wElemWidth = 0;
    uint16_t wByteOffset = 0;
    int32_t nBitPos = 0;

    // The not-found item.
    constexpr MemMapItem() = default;
    constexpr MemMapItem(int32_t id, uint16_t byteSize, uint16_t elemWidth, uint16_t byteOffset,
                         int32_t bitPos = 0)
        : nId(id), wByteSize(byteSize), wElemWidth(elemWidth), wByteOffset(byteOffset), nBitPos(bitPos) {}

    bool operator==(const MemMapItem&) const = default;
};
