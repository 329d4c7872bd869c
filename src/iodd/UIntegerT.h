/*
 * Joins the number datatype interface with the unsigned byte conversions; the one piece of state
 * added here is the bit length, which sizing, decoding and encoding depend on.
 */
#pragma once

#include "iodd/ConvertUIntegerT.h"
#include "iodd/NumberT.h"

class UIntegerT : public NumberT, public ConvertUIntegerT {
public:
    UIntegerT() : NumberT(IoddType::kUIntegerT, "UIntegerT") {}

    // Gives a fresh object with nothing read into it, not a copy.
    std::unique_ptr<SimpleDatatype> CreateNewSimple() const override { return std::make_unique<UIntegerT>(); }
    bool ReadFromXml(const XmlElement& element) override;
    bool GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const override;
    bool GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                         bool& isRef) const override;

private:
    // Number of bits, 2 to 64 for decoding.
    XmlAttribute m_bitLength{"bitLength"};
};
