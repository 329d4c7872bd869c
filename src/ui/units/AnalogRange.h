#pragma once

#include <cstdint>

// The physical span that an analog channel's full scale covers.
struct AnalogRange {
    int32_t upper;
    int32_t lower;
    const char* unit;  // "V", "mA", or empty for a code outside the table

    bool IsBipolar() const { return upper == -lower; }
};

// The span of a conversion range code: 0 to 4 in volts, 10 to 12 in milliamperes; {0, 0, ""}
// for any other code.
AnalogRange GetAnalogRange(uint8_t rangeCode);

// The conversion range code of a channel's range setting (setting 18). The analog input/output
// unit numbers its five spans 0, 1, 2, 10, 11 where the conversions know them as 2, 3, 4, 11, 12;
// every other unit's setting is already a conversion code.
uint8_t GetConversionRangeCode(uint32_t unitCode, uint8_t rangeSetting);
