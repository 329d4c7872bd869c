#include "iodd/datatypes/OctetStringT.h"

#include <algorithm>

bool OctetStringT::ReadFromXml(const XmlElement& element) {
    if (!SimpleDatatype::ReadFromXml(element)) return false;
    m_fixedLength.ReadFromElement(element);
    return true;
}

bool OctetStringT::GetSize(IsduItemInfo& info, std::string&, bool&) const {
    // A length beyond what a byte length holds saturates rather than overflowing the product.
    const int64_t octets = std::clamp<int64_t>(m_fixedLength.DecimalValue(), 0, UINT8_MAX);
    info.bitLength = static_cast<uint16_t>(octets * 8);
    info.byteLength = static_cast<uint8_t>(octets);
    return m_fixedLength.IsPresent();
}

bool OctetStringT::GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string&,
                                   bool&) const {
    SubindexSize(subindex, true, info);
    return true;
}

bool OctetStringT::FormatBytes(const uint8_t* bytes, uint8_t byteCount, std::string& text) const {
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
