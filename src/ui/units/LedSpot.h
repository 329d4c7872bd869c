#pragma once

#include <cstdint>

// One LED on a unit picture, in the picture's own units.
struct LedSpot {
    // The point LED of the base grid; the terminal's LEDs are 3 to 8.
    static constexpr int32_t kPointLed = 9;

    int32_t ledId;
    double x;
    double y;
    int32_t index;  // the point, channel or port the LED shows

    LedSpot(int32_t ledId, double x, double y, int32_t index) : ledId(ledId), x(x), y(y), index(index) {}
};
