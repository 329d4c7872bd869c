/*
 * Converts signed integers between text and big-endian octets. Both directions work on a 64-bit
 * unsigned number: reading collects the container and then extends the sign, while writing forms
 * the two's complement and then stores the low octets. ContainerBytes decides the octet count for
 * both, so they always agree on it.
 */
#include "iodd/datatypes/ConvertIntegerT.h"

#include "iodd/xml/NumberText.h"

uint8_t ConvertIntegerT::ContainerBytes(int64_t bitLength) {
    if (bitLength < 1 || bitLength > 64) return 0;
    if (bitLength <= 8) return 1;
    if (bitLength <= 16) return 2;
    if (bitLength <= 32) return 4;
    return 8;
}

uint64_t ConvertIntegerT::ReadContainer(const uint8_t* bytes, uint8_t byteCount, int64_t bitLength) {
    uint64_t value = 0;
    const uint8_t octets = ContainerBytes(bitLength);
    // Missing octets count as zeros on the low side: a single 12 for a 16-bit value reads as
    // 0x1200.
    for (uint8_t i = 0; i < octets; ++i) value = (value << 8) | (i < byteCount ? bytes[i] : 0u);
    return value;
}

bool ConvertIntegerT::WriteContainer(uint64_t value, int64_t bitLength, std::span<uint8_t> buffer,
                                     uint8_t& byteCount) {
    const uint8_t octets = ContainerBytes(bitLength);
    if (octets == 0 || buffer.data() == nullptr || buffer.size() < octets) return false;
    for (uint8_t i = 0; i < octets; ++i) buffer[i] = static_cast<uint8_t>(value >> (8 * (octets - 1 - i)));
    byteCount = octets;
    return true;
}

bool ConvertIntegerT::BytesToText(const uint8_t* bytes, uint8_t byteCount, int64_t bitLength, std::string& text) {
    text.clear();
    if (bitLength < 2 || bitLength > 64) return false;
    uint64_t value = ReadContainer(bytes, byteCount, bitLength);
    // The mask covers the sign bit and all above it. For 12 bits, 0x0FFE has bit 11 set and
    // becomes -2, while 0x07FE has it clear and stays 2046.
    const uint64_t signAndAbove = ~uint64_t{0} << (bitLength - 1);
    value = (value & (uint64_t{1} << (bitLength - 1))) ? (value | signAndAbove) : (value & ~signAndAbove);
    text = FormatNumberText(static_cast<int64_t>(value));
    return true;
}

bool ConvertIntegerT::TextToBytes(const std::string& text, int64_t bitLength, std::span<uint8_t> buffer,
                                  uint8_t& byteCount) {
    if (bitLength < 1 || bitLength > 64) {
        byteCount = 0;
        return false;
    }
    const size_t minus = text.find('-');
    const std::string_view digits =
        minus == std::string::npos ? std::string_view(text) : std::string_view(text).substr(minus + 1);
    // The magnitude is read unsigned so that the most negative 64-bit value can be written.
    const UnsignedText read = ParseDecimalOrHexText(digits);
    // A sign found in the remaining digits cancels the first "-".
    const bool negative = (minus != std::string::npos) != read.negative;
    uint64_t value = read.magnitude;
    if (negative && value != 0) {
        // Two's complement, sign-extended from bit b-1; "-0" stays 0.
        value = (0 - value) | (~uint64_t{0} << (bitLength - 1));
    }
    // For "-2" in 12 bits the octets are FF FE, with the sign filling the unused upper bits.
    return WriteContainer(value, bitLength, buffer, byteCount);
}
