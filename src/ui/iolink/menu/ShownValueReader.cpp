/*
 * Turns typed text into raw value text in up to three steps: parse it by display format, undo
 * offset and gradient, then format it by value type. Texts of other types skip all three. The
 * output string is written only on success, so a false result leaves the caller's text as it was.
 */
#include "ui/iolink/menu/ShownValueReader.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <utility>

#include "ui/iolink/base/CLocaleNumber.h"

namespace {

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Digits of a base, after an optional prefix.
bool ReadInBase(std::string_view text, std::string_view prefix, int base, long double& number) {
    // The prefix goes only when something follows it, so a bare "0x" fails at the x. Only the
    // base's own prefix counts: under "Hex", "0b1" is read as the hex digits 0B1, which is 177.
    text = Trimmed(text);
    if (text.size() > 2 && text[0] == '0' && std::tolower(static_cast<unsigned char>(text[1])) == prefix[1])
        text.remove_prefix(2);
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Leftover characters, a minus sign and values over 64 bits all fail here.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
    number = static_cast<long double>(value);
    return true;
}

}  // namespace

ShownValueReader::ShownValueReader(std::string gradient, std::string offset, std::string displayFormat,
                                   IoddTypeCode valueType)
    : m_gradient(std::move(gradient)),
      m_offset(std::move(offset)),
      m_displayFormat(std::move(displayFormat)),
      m_valueType(valueType) {}

bool ShownValueReader::IsIntegerType() const {
    return m_valueType == IoddType::kIntegerT || m_valueType == IoddType::kUIntegerT;
}

bool ShownValueReader::IsNumberType() const { return IsIntegerType() || m_valueType == IoddType::kFloat32T; }

bool ShownValueReader::ReadShownNumber(const std::string& shown, long double& number) const {
    if (m_displayFormat.find("Bin") != std::string::npos) return ReadInBase(shown, "0b", 2, number);
    if (m_displayFormat.find("Hex") != std::string::npos) return ReadInBase(shown, "0x", 16, number);
    return CLocaleNumber::ReadWholeReal(Trimmed(shown), number) && std::isfinite(number);
}

bool ShownValueReader::ToRaw(const std::string& shown, std::string& raw) const {
    if (!IsNumberType()) {
        raw = shown;
        return true;
    }
    long double number = 0;
    if (!ReadShownNumber(shown, number)) return false;
    long double gradient = 1;
    long double offset = 0;
    // The single | evaluates both sides; with || a gradient that was read would leave the offset
    // unread at 0.
    const bool scaled = (!m_gradient.empty() && CLocaleNumber::ReadWholeReal(m_gradient, gradient)) |
                        (!m_offset.empty() && CLocaleNumber::ReadWholeReal(m_offset, offset));
    if (scaled) {
        if (gradient == 0) return false;
        // With gradient 0.1 and offset 10, a shown 12.5 becomes (12.5 - 10) / 0.1 = 25.
        number = (number - offset) / gradient;
    }
    if (!IsIntegerType()) {
        char digits[64] = {};
        const auto written =
            std::to_chars(std::begin(digits), std::end(digits), static_cast<double>(number), std::chars_format::fixed);
        // Fixed notation has no exponent, so a huge number can outgrow the 64 characters and is
        // refused.
        if (written.ec != std::errc()) return false;
        raw.assign(digits, written.ptr);
        return true;
    }
    // Unscaled, a whole number only: the shown "5.00" of "Dec.2" is 5, a typed 5.5 is no raw value.
    const long double whole = std::round(number);
    if (!scaled && whole != number) return false;
    // Keeps the casts below within int64_t for negatives and uint64_t for the rest, as a cast out
    // of range is undefined. Written as a negation, it refuses NaN too.
    if (!(whole > -9.2e18L && whole < 1.8e19L)) return false;
    raw = whole < 0 ? CLocaleNumber::FormatInteger(static_cast<int64_t>(whole))
                    : CLocaleNumber::FormatUnsigned(static_cast<uint64_t>(whole));
    return true;
}
