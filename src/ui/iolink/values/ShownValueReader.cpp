#include "ui/iolink/values/ShownValueReader.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <utility>

#include "ui/iolink/values/CLocaleNumber.h"

namespace {

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A leading sign removed; answers whether it was "-".
bool TakeSign(std::string_view& text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    return negative;
}

// All of the text as digits of the base; false when any is not, or the number exceeds 64 bits.
bool ReadDigits(std::string_view text, int base, uint64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

std::string Negated(uint64_t magnitude) {
    if (magnitude == 0) return "0";
    std::string text(1, '-');
    text += CLocaleNumber::FormatUnsigned(magnitude);
    return text;
}

}  // namespace

ShownValueReader::ShownValueReader(std::string gradient, std::string offset, std::string displayFormat,
                                   ShownType valueType, std::string previousValue)
    : m_gradient(std::move(gradient)),
      m_offset(std::move(offset)),
      m_displayFormat(std::move(displayFormat)),
      m_valueType(valueType),
      m_previousValue(std::move(previousValue)) {}

bool ShownValueReader::IsNumberType() const {
    return m_valueType.IsInteger() || m_valueType.code == IoddType::kFloat32T;
}

bool ShownValueReader::ToRaw(const std::string& shown, std::string& raw) const {
    if (m_valueType.code == IoddType::kTimeT) {
        raw = WithTimeOfDay(shown);
        return true;
    }
    if (!IsNumberType()) {
        raw = shown;
        return true;
    }
    if (m_valueType.IsInteger()) return ReadInteger(Trimmed(shown), raw);
    long double number = 0;
    bool scaled = false;
    if (!ReadScaled(Trimmed(shown), number, scaled)) return false;
    char digits[64] = {};
    const auto written = std::to_chars(std::begin(digits), std::end(digits), static_cast<double>(number),
                                       std::chars_format::fixed);
    if (written.ec != std::errc()) return false;
    raw.assign(digits, written.ptr);
    return true;
}

// The decimal number, turned back by gradient and offset where the row is scaled.
bool ShownValueReader::ReadScaled(std::string_view shown, long double& number, bool& scaled) const {
    if (!CLocaleNumber::ReadWholeReal(shown, number) || !std::isfinite(number)) return false;
    long double gradient = 1;
    long double offset = 0;
    scaled = (!m_gradient.empty() && CLocaleNumber::ReadWholeReal(m_gradient, gradient)) |
             (!m_offset.empty() && CLocaleNumber::ReadWholeReal(m_offset, offset));
    if (!scaled) return true;
    if (gradient == 0) return false;
    number = (number - offset) / gradient;
    return true;
}

bool ShownValueReader::ReadInteger(std::string_view shown, std::string& raw) const {
    // A scaled row shows a decimal number whatever its display format.
    const bool unscaled = m_gradient.empty() && m_offset.empty();
    if (unscaled && m_displayFormat.find("Bin") != std::string::npos) return ReadIntegerInBase(shown, 2, raw);
    if (unscaled && m_displayFormat.find("Hex") != std::string::npos) return ReadIntegerInBase(shown, 16, raw);
    // A plain whole number is taken digit for digit, so that all 64 bits stay exact; "5.00" of
    // "Dec.2" and scaled values go by their number.
    std::string_view digits = shown;
    const bool negative = TakeSign(digits);
    uint64_t magnitude = 0;
    if (unscaled && ReadDigits(digits, 10, magnitude)) {
        raw = negative ? Negated(magnitude) : CLocaleNumber::FormatUnsigned(magnitude);
        return true;
    }
    long double number = 0;
    bool scaled = false;
    if (!ReadScaled(shown, number, scaled)) return false;
    // Unscaled, a whole number only: the shown "5.00" of "Dec.2" is 5, a typed 5.5 is no raw value.
    const long double whole = std::round(number);
    if (!scaled && whole != number) return false;
    if (!(whole >= -0x1p63L && whole < 0x1p64L)) return false;
    raw = whole < 0 ? CLocaleNumber::FormatInteger(static_cast<int64_t>(whole))
                    : CLocaleNumber::FormatUnsigned(static_cast<uint64_t>(whole));
    return true;
}

// Digits of the base after an optional "-" and "0x"/"0b": the row's bits, or a negative value.
bool ShownValueReader::ReadIntegerInBase(std::string_view shown, int base, std::string& raw) const {
    const bool negative = TakeSign(shown);
    const char prefix = base == 2 ? 'b' : 'x';
    if (shown.size() > 2 && shown[0] == '0' && std::tolower(static_cast<unsigned char>(shown[1])) == prefix)
        shown.remove_prefix(2);
    uint64_t bits = 0;
    if (!ReadDigits(shown, base, bits)) return false;
    if (negative) {
        raw = Negated(bits);
        return true;
    }
    // More bits than the length: left as a number, for the range check to refuse.
    if (!m_valueType.ValueOfBits(bits, raw)) raw = CLocaleNumber::FormatUnsigned(bits);
    return true;
}

std::string ShownValueReader::WithTimeOfDay(const std::string& shown) const {
    const std::string_view date = Trimmed(shown);
    const size_t clock = m_previousValue.find(' ');
    if (date.find_first_of(" T") != std::string_view::npos || clock == std::string::npos) return shown;
    return std::string(date) + m_previousValue.substr(clock);
}
