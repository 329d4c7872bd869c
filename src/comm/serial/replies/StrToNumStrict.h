#pragma once

#include <cstdint>
#include <string_view>

// Reads the whole text as one number, base 16 when hexadecimal is set, else base 10, in the
// C locale: leading blanks, an optional sign and (base 16) an optional 0x or 0X are accepted,
// and a value beyond the 32-bit range is clamped to it. -1 when anything follows the number.
// The empty text reads as 0; a text that reads as -1 cannot be told from a failure.
int32_t StrToNumStrict(std::string_view text, bool hexadecimal);
