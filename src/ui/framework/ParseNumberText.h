#pragma once

#include <QString>

// The whole text as a number in base 10, or 16 (an optional 0x/0X prefix) when hexadecimal:
// leading white space and a sign are accepted; -1 unless the conversion ends exactly at the end
// of the text; "" is 0. Values beyond 32 bits are clamped to INT32_MIN / INT32_MAX. Read in the C
// locale whatever the user's settings.
int ParseNumberText(const QString& text, bool hexadecimal);
