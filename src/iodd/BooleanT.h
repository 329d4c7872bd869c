/*
 * Declares the boolean simple type, which has one bit and no attributes of its own to read.
 * Reading comes from SimpleDatatype; only the sizes and the fallback value texts are defined here.
 */
#pragma once

#include "iodd/SimpleDatatype.h"

class BooleanT : public SimpleDatatype {
public:
    BooleanT() : SimpleDatatype(IoddType::kBooleanT, "BooleanT") {}

    std::unique_ptr<SimpleDatatype> CreateNewSimple() const override { return std::make_unique<BooleanT>(); }
    bool GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const override;
    bool GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                         bool& isRef) const override;

    // "00" -> "false" and "0xFF" -> "true" as literal texts, for a boolean without SingleValues.
    static void AddDefaultSingleValues(SingleValueMap& values);
};
