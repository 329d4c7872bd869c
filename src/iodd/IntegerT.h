#pragma once

#include "iodd/ConvertIntegerT.h"
#include "iodd/NumberT.h"

class IntegerT : public NumberT, public ConvertIntegerT {
public:
    IntegerT() : NumberT(IoddType::kIntegerT, "IntegerT") {}

    std::unique_ptr<SimpleDatatype> CreateNewSimple() const override { return std::make_unique<IntegerT>(); }
    bool ReadFromXml(const XmlElement& element) override;
    bool GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const override;
    bool GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                         bool& isRef) const override;
    bool DecodeToText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                      bool& valueIsTextId, bool& valueIsDatatypeRef) const override;
    bool DecodeToPlainText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                           std::string& valueText, bool& valueIsDatatypeRef) const override;
    bool EncodeFromText(const std::string& subindex, const std::string& valueText, std::span<uint8_t> buffer,
                        uint8_t& byteCount, std::string& refDatatypeId, bool& isRef) const override;

private:
    // Number of bits, 2 to 64 for decoding.
    XmlAttribute m_bitLength{"bitLength"};
};
