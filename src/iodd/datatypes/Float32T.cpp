/*
 * Converts between four octets, most significant first, and the text of a single-precision number.
 * Both decoders share DecodeFloat; DecodeToText then passes the plain number through NameOrValue,
 * while DecodeToPlainText stops at the number. EncodeFromText is the reverse path.
 */
#include "iodd/datatypes/Float32T.h"

#include <bit>

#include "iodd/xml/NumberText.h"

bool Float32T::GetSize(IsduItemInfo& info, std::string&, bool&) const {
    info.bitLength = 32;
    info.byteLength = 4;
    return true;
}

bool Float32T::GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string&, bool&) const {
    return SubindexSize(subindex, false, info);
}

namespace {

bool DecodeFloat(const uint8_t* bytes, uint8_t byteCount, std::string& valueText) {
    if (bytes == nullptr) return false;
    uint32_t raw = 0;
    // Octets absent from a short input count as zero: 0x3F, 0x80 alone gives 0x3F800000, which is
    // 1.0. Octets after the fourth are ignored.
    for (uint8_t i = 0; i < 4; ++i) raw = (raw << 8) | (i < byteCount ? bytes[i] : 0u);
    valueText = FormatNumberText(static_cast<double>(std::bit_cast<float>(raw)));
    return true;
}

}  // namespace

bool Float32T::DecodeToText(const std::string&, const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                            bool& valueIsTextId, bool&) const {
    // The local text keeps valueText unchanged when the bytes cannot be decoded.
    std::string value;
    return DecodeFloat(bytes, byteCount, value) && NameOrValue(value, valueText, valueIsTextId);
}

bool Float32T::DecodeToPlainText(const std::string&, const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                                 bool&) const {
    return DecodeFloat(bytes, byteCount, valueText);
}

bool Float32T::EncodeFromText(const std::string&, const std::string& valueText, std::span<uint8_t> buffer,
                              uint8_t& byteCount, std::string&, bool&) const {
    if (buffer.data() == nullptr || buffer.size() < 4) return false;
    double value = 0.0;
    if (!ParseDoubleText(valueText, value)) return false;
    // A finite value that would round to an infinity is not what the user meant.
    float single = 0;
    if (!RoundToSingle(value, single)) return false;
    const auto raw = std::bit_cast<uint32_t>(single);
    // The checks above come before this first write, so a rejected text leaves buffer and
    // byteCount as they were.
    for (int i = 0; i < 4; ++i) buffer[i] = static_cast<uint8_t>(raw >> (8 * (3 - i)));
    byteCount = 4;
    return true;
}
