/*
 * Implements the integer datatypes once for both signs, with the conversion functions supplied by
 * the template argument. The bit length read from the XML drives everything: it selects the
 * container size and is handed to each conversion. Text decoding adds a naming step that plain
 * decoding leaves out.
 */
#pragma once

#include "iodd/datatypes/NumberT.h"

// An integer number datatype with a "bitLength" attribute. Convert is the byte conversion of the
// signed or the unsigned kind (ConvertIntegerT or ConvertUIntegerT).
template <typename Convert>
class BitLengthNumberT : public NumberT, public Convert {
public:
    bool ReadFromXml(const XmlElement& element) override {
        if (!NumberT::ReadFromXml(element)) return false;
        m_bitLength.ReadFromElement(element);
        return true;
    }

    bool GetSize(IsduItemInfo& info, std::string&, bool&) const override {
        info.SetBitLength(m_bitLength.GetValue());
        // The Convert:: prefix is required, because names in a base class that depends on a
        // template parameter are not found unqualified. The bit length in info has to be set
        // before this line reads it.
        info.byteLength = Convert::ContainerBytes(info.bitLength);
        return true;
    }

    bool GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string&,
                         bool&) const override {
        return SubindexSize(subindex, false, info);
    }

    bool DecodeToText(const std::string&, const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                      bool& valueIsTextId, bool&) const override {
        if (bytes == nullptr) return false;
        std::string value;
        // The result is not tested: for a bit length it refuses, the signed conversion leaves the
        // text empty, and that goes on to NameOrValue.
        Convert::BytesToText(bytes, byteCount, m_bitLength.DecimalValue(), value);
        return NameOrValue(value, valueText, valueIsTextId);
    }

    bool DecodeToPlainText(const std::string&, const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                           bool&) const override {
        if (bytes == nullptr) return false;
        Convert::BytesToText(bytes, byteCount, m_bitLength.DecimalValue(), valueText);
        return true;
    }

    bool EncodeFromText(const std::string&, const std::string& valueText, std::span<uint8_t> buffer,
                        uint8_t& byteCount, std::string&, bool&) const override {
        return Convert::TextToBytes(valueText, m_bitLength.DecimalValue(), buffer, byteCount);
    }

protected:
    BitLengthNumberT(IoddTypeCode typeCode, std::string typeName) : NumberT(typeCode, std::move(typeName)) {}

private:
    // Number of bits, 2 to 64 for decoding.
    XmlAttribute m_bitLength{"bitLength"};
};
