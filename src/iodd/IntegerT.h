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

private:
    // Number of bits, 2 to 64 for decoding.
    XmlAttribute m_bitLength{"bitLength"};
};
