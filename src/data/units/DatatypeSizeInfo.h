#pragma once

#include <cstdint>

// Size and location of one IO-Link device parameter value.
struct DatatypeSizeInfo {
    uint16_t wBitLength = 0;
    uint8_t byByteLength = 0;
    uint16_t wIndex = 0;
    uint8_t bySubIndex = 0;
    // Offset of the element inside the whole value.
    uint16_t wBitOffset = 0;
    uint8_t byArrayCount = 0;
    // The value bytes; not owned.
    uint8_t* pValue = nullptr;
    uint8_t bySubElement = 0;
};
