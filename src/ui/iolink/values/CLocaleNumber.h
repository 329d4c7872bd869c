#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Number texts of the IO-Link pages, read and written in the C locale whatever locale the
// process runs in (the XML reader and Qt both change it).
namespace CLocaleNumber {

// The whole text as a decimal floating-point number: leading blanks, a sign, a decimal point
// and an exponent are allowed; "inf" and "nan" read as such. False unless every character was
// used.
bool ReadWholeReal(std::string_view text, long double& value);
// The integer readers take decimal digits, or hexadecimal ones after "0x" as IODD files write
// their keys and bounds.
// The whole text as an unsigned decimal number of 64 bits (leading blanks and "+" allowed).
bool ReadWholeUnsigned(std::string_view text, uint64_t& value);
// The whole text as a signed decimal number of 64 bits (leading blanks and a sign allowed).
bool ReadWholeSigned(std::string_view text, int64_t& value);
// The decimal number at the start of the text (leading blanks allowed, the rest ignored); false
// when there is none or it lies out of range.
bool ReadLeadingSigned(std::string_view text, int64_t& value);
bool ReadLeadingUnsigned(std::string_view text, uint64_t& value);
bool ReadLeadingReal(std::string_view text, long double& value);

// printf's "%.<precision>Lf" and "%lld" / "%llu" in the C locale.
std::string FormatFixed(long double value, int precision);
std::string FormatInteger(int64_t value);
std::string FormatUnsigned(uint64_t value);

}  // namespace CLocaleNumber
