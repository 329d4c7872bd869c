#pragma once

#include <cstdint>

// One entry of the current-error list: the diagnosis bits of one channel of a unit, or of the
// whole unit (channel 255).
struct UnitErrorEntry {
    static constexpr uint8_t kWholeUnit = 255;

    uint16_t wErrorBits = 0;
    uint8_t byChannel = 0;
    uint32_t dwUnitIdWord = 0;
    uint8_t byUnitIndex = 0;

    bool operator==(const UnitErrorEntry&) const = default;
};
