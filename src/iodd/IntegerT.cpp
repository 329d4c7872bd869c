/*
 * Reads an integer's bit length and derives its octets from it.
 */
#include "iodd/IntegerT.h"

bool IntegerT::ReadFromXml(const XmlElement& element) {
    if (!NumberT::ReadFromXml(element)) return false;
    m_bitLength.ReadFromElement(element);
    return true;
}

bool IntegerT::GetSize(IsduItemInfo& info, std::string&, bool&) const {
    info.SetBitLength(m_bitLength.GetValue());
    // Needs the bit length just set: 12 bits give 2 octets, 0 bits give none.
    info.byteLength = ContainerBytes(info.bitLength);
    return true;
}

bool IntegerT::GetSubindexSize(const std::string&, IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const {
    return GetSize(info, refDatatypeId, isRef);
}
