/*
 * Describes a string datatype whose optional fixed length and encoding come from its XML element.
 * It plugs into SimpleDatatype by overriding FormatBytes for decoding and adds its own encoding
 * from text, so ReadFromXml has to run before sizes and conversions reflect the declared
 * attributes.
 */
#pragma once

#include "iodd/datatypes/SimpleDatatype.h"

class StringT : public SimpleDatatype {
public:
    StringT() : SimpleDatatype(IoddType::kStringT, "StringT") {}

    std::unique_ptr<SimpleDatatype> CreateNewSimple() const override { return std::make_unique<StringT>(); }
    bool ReadFromXml(const XmlElement& element) override;
    bool GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const override;
    bool GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                         bool& isRef) const override;
    bool EncodeFromText(const std::string& subindex, const std::string& valueText, std::span<uint8_t> buffer,
                        uint8_t& byteCount, std::string& refDatatypeId, bool& isRef) const override;
    bool FormatBytes(const uint8_t* bytes, uint8_t byteCount, std::string& text) const override;

    bool IsUtf8() const { return m_encoding.Equals("UTF-8"); }

    // The largest ISDU value: no string is read or written beyond it.
    static constexpr int kMaxOctets = 232;

private:
    // When absent, GetSize reports kMaxOctets and EncodeFromText writes just as many bytes as the
    // text has.
    XmlAttribute m_fixedLength{"fixedLength"};
    // "UTF-8" selects UTF-8; any other value, or none, US-ASCII.
    XmlAttribute m_encoding{"encoding"};
};
