#pragma once

#include <cstdint>

// What the force-value dialog knows of one analog channel, from the unit's settings memory.
struct AnalogChannelSettings {
    uint8_t rangeCode = 0;        // conversion range code (GetConversionRangeCode of setting 18)
    uint8_t dataFormat = 0;       // setting 17
    uint8_t upperLimitFlag = 0;   // setting 23, 1 = the user upper limit is watched
    uint8_t lowerLimitFlag = 0;   // setting 24
    uint16_t upperThreshold = 0;  // setting 25, a raw word of the channel's format
    uint16_t lowerThreshold = 0;  // setting 26

    bool operator==(const AnalogChannelSettings&) const = default;
};
