/*
 * Skips leading blanks, lets from_chars convert the rest as a double, and cuts the fraction only
 * after the whole text proved to be one finite number.
 */
#include "iodd/xml/WholeNumberText.h"

#include <charconv>
#include <cmath>

bool ParseWholeNumberText(std::string_view text, int64_t& value) {
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r'))) {
        text.remove_prefix(1);
    }
    // from_chars accepts a minus but no plus. "+-5" keeps its plus here and is therefore refused.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    double number = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) return false;
    const double whole = std::trunc(number);
    // 2^63: the first value a 64-bit signed integer cannot hold.
    constexpr double kLimit = 9223372036854775808.0;
    // The lower bound is inclusive, since -2^63 itself fits.
    if (whole >= kLimit || whole < -kLimit) return false;
    value = static_cast<int64_t>(whole);
    return true;
}
