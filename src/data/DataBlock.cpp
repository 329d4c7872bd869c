/*
 * Sets up and resets block descriptors, and bounds an answer to the area it points into.
 */
#include "data/DataBlock.h"

#include <algorithm>

DataBlock::DataBlock(uint8_t* data, uint16_t length, int32_t kind, int32_t mode, uint16_t offset,
                     int32_t selector)
    : pData(data), wLength(length), nKind(kind), nMode(mode), wOffset(offset), nSelector(selector) {}

void DataBlock::Clear() {
    *this = DataBlock();
}

void DataBlock::AnswerWithin(uint8_t* area, uint32_t areaSize, uint32_t offset, uint32_t length) {
    if (area == nullptr || offset > areaSize) {
        pData = nullptr;
        wLength = 0;
        return;
    }
    pData = area + offset;
    // 100 bytes asked from offset 60 of an 80-byte area become 20; the 0xFFFF cap keeps the cast
    // from wrapping.
    wLength = static_cast<uint16_t>(std::min({length, areaSize - offset, uint32_t{0xFFFF}}));
}
