#pragma once

#include <cstdint>

// The point counts of one unit type.
struct UnitIoSizeEntry {
    uint32_t typeCode = 0;  // a unit code with its low 16 bits clear
    uint8_t totalPoints = 0;  // LEDs on the picture
    uint8_t inputPoints = 0;
    uint8_t outputPoints = 0;
    uint8_t pad = 0;

    bool operator==(const UnitIoSizeEntry&) const = default;
};

static_assert(sizeof(UnitIoSizeEntry) == 8);
