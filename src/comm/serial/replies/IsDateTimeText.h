#pragma once

#include <cstdint>
#include <string_view>

// A hexadecimal text of exactly length characters whose two-character fields at offsets 4, 6,
// 8 and 10 read as hour <= 23, minute <= 59, second <= 59 and hundredths <= 99. The first four
// characters need only be hexadecimal; a text shorter than 12 characters always fails.
bool IsDateTimeText(std::string_view text, int32_t length);
