/*
 * Declares the octet string type, whose size comes from an XML attribute and not from the data.
 */
#pragma once

#include "iodd/datatypes/SimpleDatatype.h"

// Texts and bytes are converted as a whole; subindex matters only to GetSubindexSize.
class OctetStringT : public SimpleDatatype {
public:
    OctetStringT() : SimpleDatatype(IoddType::kOctetStringT, "OctetStringT") {}

    std::unique_ptr<SimpleDatatype> CreateNewSimple() const override { return std::make_unique<OctetStringT>(); }
    bool ReadFromXml(const XmlElement& element) override;
    bool GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const override;
    bool GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                         bool& isRef) const override;
    bool FormatBytes(const uint8_t* bytes, uint8_t byteCount, std::string& text) const override;
    // The octets as they are shown: "0x" and two hexadecimal digits each, separated by commas,
    // exactly fixedLength of them.
    bool EncodeFromText(const std::string& subindex, const std::string& valueText, std::span<uint8_t> buffer,
                        uint8_t& byteCount, std::string& refDatatypeId, bool& isRef) const override;

private:
    // Length in octets. GetSize returns false when the attribute is absent, and EncodeFromText
    // then refuses every text.
    XmlAttribute m_fixedLength{"fixedLength"};
};
