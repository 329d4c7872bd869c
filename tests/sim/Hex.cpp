/*
 * Turns bytes and 32-bit numbers into hexadecimal text and back; the readers answer malformed text
 * with nullopt instead of throwing.
 */
#include "sim/Hex.h"

#include <charconv>

namespace ksvsim {

namespace {

// -1 stands for a character that is no hexadecimal digit; FromHex tests for it as a negative
// half-byte.
int DigitValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    return -1;
}

}  // namespace

std::string ToHex(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

// Fills the text from its last place backwards, so a short number gets leading zeros and a long
// one loses its high digits: 0x1A3 gives "01A3" with 4 digits and "A3" with 2. digits must not be
// negative, as the cast to size_t would ask for a huge string.
std::string ToHex(std::uint32_t value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(static_cast<size_t>(digits), '0');
    for (int index = digits - 1; index >= 0; --index) {
        text[static_cast<size_t>(index)] = kDigits[value & 0x0F];
        value >>= 4;
    }
    return text;
}

std::optional<Bytes> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    Bytes bytes;
    bytes.reserve(text.size() / 2);
    for (size_t index = 0; index < text.size(); index += 2) {
        const int high = DigitValue(text[index]);
        const int low = DigitValue(text[index + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return bytes;
}

std::optional<std::uint32_t> ParseHexNumber(std::string_view text) {
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // from_chars stops without an error at the first character it cannot use, so "12G4" and "0x12"
    // are refused only by the comparison with the end.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace ksvsim
