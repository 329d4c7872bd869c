/*
 * Declares a number type whose size needs no bit length from the XML, so, unlike IntegerT, it
 * derives from NumberT directly and sets 32 bits itself.
 */
#pragma once

#include "iodd/NumberT.h"

// An IEEE 754 single-precision value, 4 octets.
class Float32T : public NumberT {
public:
    Float32T() : NumberT(IoddType::kFloat32T, "Float32T") {}

    std::unique_ptr<SimpleDatatype> CreateNewSimple() const override { return std::make_unique<Float32T>(); }
    bool GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const override;
    bool GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                         bool& isRef) const override;
};
