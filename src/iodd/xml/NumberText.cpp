/*
 * Turns number texts into integers and floating-point values and back, with no use of the locale.
 * The lenient integer readers share one path: blanks and a sign are stripped from the view, then
 * ReadDigits gathers an unsigned magnitude, and the caller applies the sign and its own range.
 * Floating-point and strict texts go through from_chars instead, and the formatters share one
 * to_chars helper.
 */
#include "iodd/xml/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Skips leading blanks and one sign; answers whether the sign was "-".
bool SkipBlanksAndSign(std::string_view& text) {
    size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    bool negative = false;
    // A second sign stays in the text, where ReadDigits stops at once, so "+-5" reads as 0.
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    text.remove_prefix(pos);
    return negative;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // Above the highest digit value, 35 for "z", so the character ends the number in bases up to
    // 36.
    return 99;
}

// Reads digits of the base up to the first other character; saturates on overflow.
uint64_t ReadDigits(std::string_view text, unsigned base, bool& overflow) {
    uint64_t value = 0;
    overflow = false;
    for (char c : text) {
        const int digit = DigitValue(c);
        if (digit >= static_cast<int>(base)) break;
        // Tested before multiplying, so value never wraps. In base 10, 1844674407370955161
        // followed by 5 gives exactly the 64-bit maximum and passes; followed by 6 it saturates.
        // Later digits are still walked but leave the maximum in place.
        if (value > (std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(digit)) / base) {
            overflow = true;
            value = std::numeric_limits<uint64_t>::max();
        } else if (!overflow) {
            value = value * base + static_cast<uint64_t>(digit);
        }
    }
    return value;
}

// Removes a "0x"/"0X" that a hexadecimal digit follows; answers whether there was one.
bool SkipHexPrefix(std::string_view& text) {
    // Without a digit after it, as in "0x" or "0xg", the prefix stays and the number read is the
    // "0" alone.
    const bool hexPrefix =
        text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && DigitValue(text[2]) < 16;
    if (hexPrefix) text.remove_prefix(2);
    return hexPrefix;
}

}  // namespace

SignedText ParseSignedText(std::string_view text) {
    const bool negative = SkipBlanksAndSign(text);
    bool overflow = false;
    const uint64_t magnitude = ReadDigits(text, 10, overflow);
    SignedText result;
    // The negative side reaches one further: "-9223372036854775808" is in range, the same digits
    // without the sign are not.
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    if (overflow || magnitude > limit) {
        result.inRange = false;
        result.value = negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    } else {
        // Negated while unsigned, because a magnitude of 2^63 has no positive int64_t to negate.
        result.value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    }
    return result;
}

UnsignedText ParseUnsignedText(std::string_view text, unsigned base) {
    UnsignedText result;
    // The sign is only reported: "-5" gives magnitude 5 with negative set.
    result.negative = SkipBlanksAndSign(text);
    if (base == 0) base = SkipHexPrefix(text) ? 16 : (!text.empty() && text[0] == '0') ? 8 : 10;
    bool overflow = false;
    result.magnitude = ReadDigits(text, base, overflow);
    result.inRange = !overflow;
    return result;
}

UnsignedText ParseDecimalOrHexText(std::string_view text) {
    UnsignedText result;
    result.negative = SkipBlanksAndSign(text);
    bool overflow = false;
    result.magnitude = ReadDigits(text, SkipHexPrefix(text) ? 16 : 10, overflow);
    result.inRange = !overflow;
    return result;
}

bool ParseDoubleText(std::string_view text, double& value) {
    const bool negative = SkipBlanksAndSign(text);
    value = 0.0;
    // from_chars would take a "-" itself, so "+-5" has to be stopped here to read as 0.
    if (text.empty() || text[0] == '+' || text[0] == '-') return true;
    double parsed = 0.0;
    const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (read.ec == std::errc::result_out_of_range) return false;
    if (read.ec == std::errc()) value = negative ? -parsed : parsed;
    return true;
}

bool RoundToSingle(double value, float& single) {
    // Halfway between the largest single and the next power of two rounds to even, up: infinity.
    constexpr double kFirstOverflow = 0x1.ffffffp+127;
    // An infinity passes on purpose, hence the isfinite test; on refusal single is left as it was.
    if (std::isnan(value) || (std::isfinite(value) && std::fabs(value) >= kFirstOverflow)) return false;
    single = static_cast<float>(value);
    return true;
}

bool ParseStrictDecimal(std::string_view text, int32_t& value) {
    if (text.empty() || text[0] == '+' || text[0] == '-') return false;
    // "12a" fails because end stops before the "a", yet value already holds 12, so callers must
    // not use it after false.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

namespace {

template <typename T, typename... Args>
std::string ToCharsText(T value, Args... args) {
    // Room for the longest text: the largest double in fixed form takes 309 digits, a point, six
    // decimals and perhaps a sign.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, args...);
    if (error != std::errc()) return {};
    return std::string(buffer, end);
}

}  // namespace

std::string FormatNumberText(int value) { return ToCharsText(value); }
std::string FormatNumberText(int64_t value) { return ToCharsText(value); }
std::string FormatNumberText(uint64_t value) { return ToCharsText(value); }
std::string FormatNumberText(double value) { return ToCharsText(value, std::chars_format::fixed, 6); }
