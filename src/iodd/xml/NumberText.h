#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Number texts of IODD files. They are read and written in the C locale whatever the user's
// regional settings are, so that "1.5" is one and a half on every machine.

// A signed decimal text read the way strtoll reads it: leading blanks, an optional sign, then
// digits up to the first non-digit; no digits read as 0. A value beyond the 64-bit range is
// saturated and inRange becomes false.
struct SignedText {
    int64_t value = 0;
    bool inRange = true;
};
SignedText ParseSignedText(std::string_view text);

// An unsigned text read the way strtoull reads it: with base 0 the base follows the prefix
// ("0x"/"0X" hexadecimal, a leading "0" octal, else decimal). The magnitude saturates when it
// overflows 64 bits.
struct UnsignedText {
    uint64_t magnitude = 0;
    bool negative = false;
    bool inRange = true;
};
UnsignedText ParseUnsignedText(std::string_view text, unsigned base = 0);
// As ParseUnsignedText, but decimal unless a "0x"/"0X" prefix makes it hexadecimal: the form of
// the SingleValue keys and ValueRange bounds of IODD files and of the values typed by the user,
// where a leading "0" is no octal prefix.
UnsignedText ParseDecimalOrHexText(std::string_view text);

// A decimal floating-point text read the way strtod reads it in the C locale: leading blanks, an
// optional sign, the longest number that can be read; no number reads as 0. False only when the
// number lies outside the range of a double.
bool ParseDoubleText(std::string_view text, double& value);
// The single-precision value a double is written as (rounded to nearest); false when a finite
// value would round to an infinity, or the double is no number. An infinity stays one: files
// name it as a value ("INF").
bool RoundToSingle(double value, float& single);

// Strict form: the whole text is decimal digits (at least one, no sign, no blanks) that fit in
// 32 bits signed.
bool ParseStrictDecimal(std::string_view text, int32_t& value);

// printf-style formatting in the C locale: "%d", "%lld", "%llu" and "%f".
std::string FormatNumberText(int value);
std::string FormatNumberText(int64_t value);
std::string FormatNumberText(uint64_t value);
std::string FormatNumberText(double value);
