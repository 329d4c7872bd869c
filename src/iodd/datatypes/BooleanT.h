/*
 * Declares the boolean datatype together with two static helpers that need no object. MeansTrue is
 * the shared rule for reading a boolean text, and AddDefaultSingleValues supplies choices where
 * the device description lists none.
 */
#pragma once

#include "iodd/datatypes/SimpleDatatype.h"

class BooleanT : public SimpleDatatype {
public:
    BooleanT() : SimpleDatatype(IoddType::kBooleanT, "BooleanT") {}

    std::unique_ptr<SimpleDatatype> CreateNewSimple() const override { return std::make_unique<BooleanT>(); }
    bool GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const override;
    bool GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                         bool& isRef) const override;
    // The subindex is ignored and valueIsDatatypeRef is left untouched, so the caller has to
    // initialise that flag; the same goes for the plain text version.
    bool DecodeToText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                      bool& valueIsTextId, bool& valueIsDatatypeRef) const override;
    bool DecodeToPlainText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                           std::string& valueText, bool& valueIsDatatypeRef) const override;
    bool EncodeFromText(const std::string& subindex, const std::string& valueText, std::span<uint8_t> buffer,
                        uint8_t& byteCount, std::string& refDatatypeId, bool& isRef) const override;

    // "00" -> "false" and "0xFF" -> "true" as literal texts, for a boolean without SingleValues.
    static void AddDefaultSingleValues(SingleValueMap& values);
    // "true" exactly, or a number text whose value is not 0.
    static bool MeansTrue(const std::string& valueText);
};
