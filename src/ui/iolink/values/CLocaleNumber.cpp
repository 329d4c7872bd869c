#include "ui/iolink/values/CLocaleNumber.h"

#include <cctype>
#include <charconv>
#include <type_traits>

namespace CLocaleNumber {

namespace {

// The text after its leading blanks and an optional sign; negative tells which sign it was.
std::string_view StripBlanksAndSign(std::string_view text, bool& negative, bool allowMinus) {
    size_t pos = text.find_first_not_of(" \t\r\n\f\v");
    text = pos == std::string_view::npos ? std::string_view() : text.substr(pos);
    negative = false;
    if (!text.empty() && (text[0] == '+' || (allowMinus && text[0] == '-'))) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    return text;
}

// Reads a real number from the start of text; used tells how many characters it took.
bool ReadReal(std::string_view text, long double& value, size_t& used) {
    bool negative = false;
    const std::string_view rest = StripBlanksAndSign(text, negative, true);
    // A sign must be followed by the number itself, as strtod reads it.
    if (rest.empty() || rest[0] == '+' || rest[0] == '-') return false;
    long double number = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error != std::errc()) return false;
    value = negative ? -number : number;
    used = static_cast<size_t>(end - text.data());
    return true;
}

template <typename Number>
bool ReadInteger(std::string_view text, Number& value, bool whole) {
    bool negative = false;
    const std::string_view rest = StripBlanksAndSign(text, negative, std::is_signed_v<Number>);
    if (rest.empty() || rest[0] == '+' || rest[0] == '-') return false;
    // Keys and bounds of IODD files may be written in hexadecimal.
    const bool hex = rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X');
    if (hex && !std::isxdigit(static_cast<unsigned char>(rest[2]))) return false;
    // The sign is read apart, so that the most negative value still fits.
    std::string signedText = negative ? "-" : "";
    signedText += rest.substr(hex ? 2 : 0);
    Number number = 0;
    const char* first = signedText.data();
    const char* last = first + signedText.size();
    const auto [end, error] = std::from_chars(first, last, number, hex ? 16 : 10);
    if (error != std::errc() || (whole && end != last)) return false;
    value = number;
    return true;
}

}  // namespace

bool ReadWholeReal(std::string_view text, long double& value) {
    size_t used = 0;
    long double number = 0;
    if (!ReadReal(text, number, used) || used != text.size()) return false;
    value = number;
    return true;
}

bool ReadLeadingReal(std::string_view text, long double& value) {
    size_t used = 0;
    return ReadReal(text, value, used);
}

bool ReadWholeUnsigned(std::string_view text, uint64_t& value) {
    return ReadInteger(text, value, true);
}

bool ReadWholeSigned(std::string_view text, int64_t& value) {
    return ReadInteger(text, value, true);
}

bool ReadLeadingSigned(std::string_view text, int64_t& value) {
    return ReadInteger(text, value, false);
}

bool ReadLeadingUnsigned(std::string_view text, uint64_t& value) {
    return ReadInteger(text, value, false);
}

std::string FormatFixed(long double value, int precision) {
    char buffer[128];
    const auto fixed =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, precision);
    if (fixed.ec == std::errc()) return std::string(buffer, fixed.ptr);
    // Too long for the buffer (a huge value with many places): the general form instead.
    const auto general = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, general.ptr);
}

std::string FormatInteger(int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string FormatUnsigned(uint64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace CLocaleNumber
