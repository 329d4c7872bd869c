#include "iodd/UIntegerT.h"

bool UIntegerT::ReadFromXml(const XmlElement& element) {
    if (!NumberT::ReadFromXml(element)) return false;
    m_bitLength.ReadFromElement(element);
    return true;
}

bool UIntegerT::GetSize(IsduItemInfo& info, std::string&, bool&) const {
    info.SetBitLength(m_bitLength.GetValue());
    info.byteLength = ContainerBytes(info.bitLength);
    return true;
}

bool UIntegerT::GetSubindexSize(const std::string&, IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const {
    return GetSize(info, refDatatypeId, isRef);
}
