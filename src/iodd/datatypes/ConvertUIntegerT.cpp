/*
 * Turns unsigned integers into text and back, leaving container reading and writing to
 * ConvertIntegerT and adding the masking and the treatment of a minus sign.
 */
#include "iodd/datatypes/ConvertUIntegerT.h"

#include "iodd/datatypes/ConvertIntegerT.h"
#include "iodd/xml/NumberText.h"

uint8_t ConvertUIntegerT::ContainerBytes(int64_t bitLength) { return ConvertIntegerT::ContainerBytes(bitLength); }

bool ConvertUIntegerT::BytesToText(const uint8_t* bytes, uint8_t byteCount, int64_t bitLength, std::string& text) {
    text.clear();
    if (bitLength < 2 || bitLength > 64) return false;
    uint64_t value = ConvertIntegerT::ReadContainer(bytes, byteCount, bitLength);
    // Shifting a 64-bit value by 64 is undefined in C++, so the full width skips the mask. For 5
    // bits the mask is 0x1F, and 0xE3 becomes 3.
    if (bitLength < 64) value &= (uint64_t{1} << bitLength) - 1;
    text = FormatNumberText(value);
    return true;
}

bool ConvertUIntegerT::TextToBytes(const std::string& text, int64_t bitLength, std::span<uint8_t> buffer,
                                   uint8_t& byteCount) {
    if (bitLength < 1 || bitLength > 64) {
        byteCount = 0;
        return false;
    }
    const size_t minus = text.find('-');
    const std::string_view digits = minus == std::string::npos ? std::string_view(text) : std::string_view(text).substr(minus + 1);
    // Read unsigned, so that values above the signed 64-bit range keep their value.
    const UnsignedText read = ParseDecimalOrHexText(digits);
    // Just the first minus was cut off, so "--5" still reaches the parser as "-5"; a number it
    // reports as negative is written as 0.
    const uint64_t value = read.negative ? 0 : read.magnitude;
    return ConvertIntegerT::WriteContainer(value, bitLength, buffer, byteCount);
}
