#pragma once

#include <cstdint>
#include <string_view>

// A number text of an IODD file or the IODD index read whole, the way a decimal floating-point
// conversion reads it (leading blanks, an optional sign, a fraction and an exponent allowed, C
// locale), then cut toward zero. False, value untouched, unless the whole text is one finite
// number whose integer part fits in 64 bits: "inf", "nan" and "1e300" are refused.
bool ParseWholeNumberText(std::string_view text, int64_t& value);
