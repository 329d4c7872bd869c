/*
 * Declares the fixed-size number type: size and conversions are overridden here, while reading
 * from XML and the lookup of value names come from NumberT.
 */
#pragma once

#include "iodd/datatypes/NumberT.h"

// An IEEE 754 single-precision value, 4 octets.
class Float32T : public NumberT {
public:
    Float32T() : NumberT(IoddType::kFloat32T, "Float32T") {}

    // Gives a blank object; no id, single values or ranges are carried over from this one.
    std::unique_ptr<SimpleDatatype> CreateNewSimple() const override { return std::make_unique<Float32T>(); }
    bool GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const override;
    bool GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                         bool& isRef) const override;
    // Both decoders expect the value's own octets and take no notice of subindex.
    bool DecodeToText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                      bool& valueIsTextId, bool& valueIsDatatypeRef) const override;
    bool DecodeToPlainText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                           std::string& valueText, bool& valueIsDatatypeRef) const override;
    bool EncodeFromText(const std::string& subindex, const std::string& valueText, std::span<uint8_t> buffer,
                        uint8_t& byteCount, std::string& refDatatypeId, bool& isRef) const override;
};
