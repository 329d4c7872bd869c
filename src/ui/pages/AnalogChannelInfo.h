#pragma once

#include <cstdint>

// One analog channel of the station as the I/O lists draw it.
struct AnalogChannelInfo {
    uint8_t byUnitNumber = 0;
    uint8_t byIsInput = 0;
    uint8_t byEnabled = 0;
    uint8_t byDataFormat = 0;
    uint8_t byRangeCode = 0;  // a conversion range code
    bool operator==(const AnalogChannelInfo&) const = default;
};
