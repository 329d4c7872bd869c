/*
 * Handles a fixed number of octets shown as comma-separated hexadecimal text. The fixedLength
 * attribute read from XML sets the size, and EncodeFromText asks GetSize for it, so a text is
 * accepted only with that many octets.
 */
#include "iodd/datatypes/OctetStringT.h"

#include <algorithm>
#include <charconv>
#include <string_view>

bool OctetStringT::ReadFromXml(const XmlElement& element) {
    if (!SimpleDatatype::ReadFromXml(element)) return false;
    m_fixedLength.ReadFromElement(element);
    return true;
}

bool OctetStringT::GetSize(IsduItemInfo& info, std::string&, bool&) const {
    // A length beyond what a byte length holds saturates rather than overflowing the product.
    const int64_t octets = std::clamp<int64_t>(m_fixedLength.DecimalValue(), 0, UINT8_MAX);
    // With the clamp the largest product is 255 * 8 = 2040, which fits bitLength; a fixedLength of
    // 300 is thus sized as 255 octets.
    info.bitLength = static_cast<uint16_t>(octets * 8);
    info.byteLength = static_cast<uint8_t>(octets);
    return m_fixedLength.IsPresent();
}

bool OctetStringT::GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string&,
                                   bool&) const {
    // The answer is true whatever SubindexSize returns.
    SubindexSize(subindex, true, info);
    return true;
}

bool OctetStringT::FormatBytes(const uint8_t* bytes, uint8_t byteCount, std::string& text) const {
    // Zero octets leave text untouched, whereas a null pointer empties it; both return false. The
    // octets 0A and FF become "0x0A,0xFF".
    if (byteCount == 0) return false;
    text.clear();
    if (bytes == nullptr) return false;
    static const char kHex[] = "0123456789ABCDEF";
    for (uint8_t i = 0; i < byteCount; ++i) {
        if (i > 0) text += ',';
        text += "0x";
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    return true;
}

bool OctetStringT::EncodeFromText(const std::string&, const std::string& valueText, std::span<uint8_t> buffer,
                                  uint8_t& byteCount, std::string&, bool&) const {
    IsduItemInfo size;
    std::string refDatatypeId;
    bool isRef = false;
    if (buffer.data() == nullptr || !GetSize(size, refDatatypeId, isRef) || size.byteLength == 0 ||
        buffer.size() < size.byteLength)
        return false;
    std::string_view rest(valueText);
    for (uint8_t i = 0; i < size.byteLength; ++i) {
        const size_t comma = rest.find(',');
        std::string_view octet = rest.substr(0, comma);
        // An octet of spaces alone makes the search return npos; the minimum then trims it to
        // empty, and the length check rejects it.
        octet.remove_prefix(std::min(octet.find_first_not_of(' '), octet.size()));
        octet.remove_suffix(octet.size() - std::min(octet.find_last_not_of(' ') + 1, octet.size()));
        if (octet.size() != 4 || octet[0] != '0' || (octet[1] != 'x' && octet[1] != 'X')) return false;
        uint8_t value = 0;
        const auto [end, error] = std::from_chars(octet.data() + 2, octet.data() + 4, value, 16);
        // Both digits must be consumed: "0x1G" parses as 1 but stops before the G and fails.
        if (error != std::errc() || end != octet.data() + 4) return false;
        buffer[i] = value;
        // The last octet ends the text; every other one is followed by a comma.
        if ((comma == std::string_view::npos) != (i + 1 == size.byteLength)) return false;
        rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    }
    // Set only on success; a failure at a later octet leaves the earlier ones already written in
    // buffer.
    byteCount = size.byteLength;
    return true;
}
