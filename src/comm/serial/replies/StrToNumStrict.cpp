/*
 * Walks the text once, past blanks, sign and prefix, then gathers digits and clamps the result at
 * the end. Success needs at least one digit and nothing left over.
 */
#include "comm/serial/replies/StrToNumStrict.h"

#include <cstddef>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int DigitValue(char c, int base) {
    // Starting from base makes an unknown character fail the same test as a digit too large for
    // the base.
    int value = base;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

}  // namespace

int32_t StrToNumStrict(std::string_view text, bool hexadecimal) {
    const int base = hexadecimal ? 16 : 10;
    size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // "0x" counts as a prefix only when a digit follows; otherwise the 0 is the number.
    if (hexadecimal && pos + 2 < text.size() && text[pos] == '0' &&
        (text[pos + 1] == 'x' || text[pos + 1] == 'X') && DigitValue(text[pos + 2], base) >= 0) {
        pos += 2;
    }
    const size_t firstDigit = pos;
    constexpr int64_t kBeyondRange = int64_t{1} << 32;
    int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = DigitValue(text[pos], base);
        if (digit < 0) break;
        // Growth stops once the magnitude reaches 2^32, so a long text cannot overflow 64 bits.
        // The remaining digits are still walked, so "FFFFFFFFFF" clamps to INT32_MAX while
        // "FFFFFFFFFFG" gives -1.
        if (magnitude < kBeyondRange) magnitude = magnitude * base + digit;
    }
    if (pos == firstDigit) return text.empty() ? 0 : -1;  // no digits: nothing was read
    if (pos != text.size()) return -1;
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}
