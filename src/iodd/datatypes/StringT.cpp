/*
 * Converts between string values and their octets. ReadFromXml takes fixedLength and encoding, on
 * which the other methods depend: fixedLength decides the reported size and the padding when
 * writing, encoding decides how bytes are decoded and which characters may be written. Decoding is
 * lenient and replaces or masks bad bytes, whereas encoding refuses whatever does not fit.
 */
#include "iodd/datatypes/StringT.h"

#include <algorithm>
#include <string_view>

#include "comm/serial/trace/DebugTrace.h"

bool StringT::ReadFromXml(const XmlElement& element) {
    // The base class checks the type first, so a refused element leaves both attributes as they
    // were.
    if (!SimpleDatatype::ReadFromXml(element)) return false;
    m_fixedLength.ReadFromElement(element);
    m_encoding.ReadFromElement(element);
    return true;
}

// Without fixedLength a string takes what is written to it, up to the largest ISDU value.
bool StringT::GetSize(IsduItemInfo& info, std::string&, bool&) const {
    // A length beyond what a byte length holds saturates rather than overflowing the product.
    const int64_t octets = m_fixedLength.IsPresent()
                               ? std::clamp<int64_t>(m_fixedLength.DecimalValue(), 0, UINT8_MAX)
                               : kMaxOctets;
    // A fixedLength of 10 gives 80 bits and 10 octets; without one the size is 1856 bits and 232
    // octets. Even the clamped 255 gives 2040 bits, which fits 16 bits.
    info.bitLength = static_cast<uint16_t>(octets * 8);
    info.byteLength = static_cast<uint8_t>(octets);
    return true;
}

bool StringT::GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string&, bool&) const {
    return SubindexSize(subindex, true, info);
}

namespace {

// Length of the valid UTF-8 sequence at text[pos], or 0 when the bytes there are not one.
size_t Utf8SequenceLength(std::string_view text, size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    size_t length = 0;
    uint32_t codePoint = 0;
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only code points beyond
    // U+10FFFF, so neither begins a sequence.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, and this check keeps the loop below
    // within the text.
    if (pos + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Indexed by sequence length, the smallest code point that needs that many bytes. E0 80 80
    // yields 0, which is below 0x800, and is refused as overlong; surrogates are refused as well.
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

// UTF-8 bytes as text; a byte that starts no valid sequence becomes U+FFFD.
std::string DecodeUtf8(std::string_view bytes) {
    std::string text;
    for (size_t pos = 0; pos < bytes.size();) {
        const size_t length = Utf8SequenceLength(bytes, pos);
        if (length == 0) {
            text += "\xEF\xBF\xBD";
            // Only one byte is skipped, so that a valid character right after it is not lost: E2
            // 82 41 becomes two U+FFFD and "A".
            ++pos;
        } else {
            text.append(bytes.substr(pos, length));
            pos += length;
        }
    }
    return text;
}

}  // namespace

bool StringT::FormatBytes(const uint8_t* bytes, uint8_t byteCount, std::string& text) const {
    if (byteCount == 0 || bytes == nullptr) return false;
    const size_t limit = std::min<size_t>(byteCount, kMaxOctets);
    // The first zero byte ends the text, which drops the padding of fixed-length strings: 41 42 00
    // 00 reads as "AB". A leading zero gives an empty text and still true.
    const auto* end = std::find(bytes, bytes + limit, 0);
    const std::string_view raw(reinterpret_cast<const char*>(bytes), static_cast<size_t>(end - bytes));
    if (m_encoding.Equals("UTF-8")) {
        text = DecodeUtf8(raw);
    } else {
        text.clear();
        // The top bit is cleared, so 0xC1 reads as "A".
        for (char c : raw) text += static_cast<char>(c & 0x7F);
    }
    return true;
}

// The text goes whole or not at all: a fixedLength string is padded with zero bytes to its
// length, any other is as long as the text.
bool StringT::EncodeFromText(const std::string&, const std::string& valueText, std::span<uint8_t> buffer,
                             uint8_t& byteCount, std::string&, bool&) const {
    if (buffer.data() == nullptr || valueText.empty()) return false;
    const bool fixed = m_fixedLength.IsPresent();
    // Not clamped as in GetSize: a fixedLength of 0 or 240 is refused below rather than adjusted.
    const int64_t octets = fixed ? m_fixedLength.DecimalValue() : kMaxOctets;
    if (octets < 1 || octets > kMaxOctets) {
        DebugTrace("StringT::EncodeFromText(%d) fixedLength %s is no length\r\n", __LINE__,
                   m_fixedLength.GetValue().c_str());
        return false;
    }
    // The limit counts bytes, not characters; a two-byte UTF-8 character uses up two.
    if (valueText.size() > static_cast<size_t>(octets)) {
        DebugTrace("StringT::EncodeFromText(%d) %zu bytes do not fit in %lld\r\n", __LINE__, valueText.size(),
                   static_cast<long long>(octets));
        return false;
    }
    if (!IsUtf8() && std::any_of(valueText.begin(), valueText.end(),
                                 [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        DebugTrace("StringT::EncodeFromText(%d) a US-ASCII string takes no other characters\r\n", __LINE__);
        return false;
    }
    const size_t length = fixed ? static_cast<size_t>(octets) : valueText.size();
    if (buffer.size() < length) {
        DebugTrace("StringT::EncodeFromText(%d) %zu bytes do not fit a buffer of %zu\r\n", __LINE__, length,
                   buffer.size());
        return false;
    }
    // With fixedLength 5, "AB" is written as 41 42 00 00 00 and byteCount is 5; without it only
    // two bytes are written. Bytes of the buffer beyond length stay untouched.
    std::fill_n(buffer.begin(), length, 0);
    std::copy(valueText.begin(), valueText.end(), buffer.begin());
    byteCount = static_cast<uint8_t>(length);
    return true;
}
