/*
 * Declares a time span datatype of fixed size that decodes through FormatBytes, which the decoding
 * methods inherited from SimpleDatatype call.
 */
#pragma once

#include "iodd/datatypes/SimpleDatatype.h"

class TimeSpanT : public SimpleDatatype {
public:
    TimeSpanT() : SimpleDatatype(IoddType::kTimeSpanT, "TimeSpanT") {}

    /* Lets a holder create this class from its shared prototype. */
    std::unique_ptr<SimpleDatatype> CreateNewSimple() const override { return std::make_unique<TimeSpanT>(); }
    bool GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const override;
    bool GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                         bool& isRef) const override;
    bool FormatBytes(const uint8_t* bytes, uint8_t byteCount, std::string& text) const override;
};
