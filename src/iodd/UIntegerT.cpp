/*
 * Reads, sizes, decodes and encodes an unsigned integer whose width comes from its bit length
 * attribute, so ReadFromXml has to run before the rest. The byte work is left to the inherited
 * conversion functions, and DecodeToText also passes the number through NameOrValue, which
 * DecodeToPlainText does not.
 */
#include "iodd/UIntegerT.h"

bool UIntegerT::ReadFromXml(const XmlElement& element) {
    if (!NumberT::ReadFromXml(element)) return false;
    m_bitLength.ReadFromElement(element);
    return true;
}

bool UIntegerT::GetSize(IsduItemInfo& info, std::string&, bool&) const {
    info.SetBitLength(m_bitLength.GetValue());
    // Must follow SetBitLength, because the container is chosen from the bit length just stored in
    // info.
    info.byteLength = ContainerBytes(info.bitLength);
    return true;
}

bool UIntegerT::GetSubindexSize(const std::string&, IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const {
    return GetSize(info, refDatatypeId, isRef);
}

bool UIntegerT::DecodeToText(const std::string&, const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                      bool& valueIsTextId, bool&) const {
    if (bytes == nullptr) return false;
    std::string value;
    BytesToText(bytes, byteCount, m_bitLength.DecimalValue(), value);
    return NameOrValue(value, valueText, valueIsTextId);
}

bool UIntegerT::DecodeToPlainText(const std::string&, const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                           bool&) const {
    if (bytes == nullptr) return false;
    BytesToText(bytes, byteCount, m_bitLength.DecimalValue(), valueText);
    return true;
}

bool UIntegerT::EncodeFromText(const std::string&, const std::string& valueText, std::span<uint8_t> buffer,
                        uint8_t& byteCount, std::string&, bool&) const {
    return TextToBytes(valueText, m_bitLength.DecimalValue(), buffer, byteCount);
}
