/*
 * Sizes an octet string by its fixed length attribute, which ReadFromXml must have read first.
 */
#include "iodd/OctetStringT.h"

#include "iodd/NumberText.h"

bool OctetStringT::ReadFromXml(const XmlElement& element) {
    if (!SimpleDatatype::ReadFromXml(element)) return false;
    m_fixedLength.ReadFromElement(element);
    return true;
}

bool OctetStringT::GetSize(IsduItemInfo& info, std::string&, bool&) const {
    // A fixed length of 10 gives 80 bits and 10 bytes; the sizes are written even when the absent
    // attribute makes the result false.
    const int64_t octets = m_fixedLength.DecimalValue();
    info.bitLength = static_cast<uint16_t>(octets * 8);
    info.byteLength = static_cast<uint8_t>(octets);
    return m_fixedLength.IsPresent();
}

bool OctetStringT::GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                                   bool& isRef) const {
    info.subindex = static_cast<uint8_t>(ParseSignedText(subindex).value);
    GetSize(info, refDatatypeId, isRef);
    return true;
}
