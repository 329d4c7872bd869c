#pragma once

#include "iodd/datatypes/SimpleDatatype.h"

class TimeT : public SimpleDatatype {
public:
    TimeT() : SimpleDatatype(IoddType::kTimeT, "TimeT") {}

    std::unique_ptr<SimpleDatatype> CreateNewSimple() const override { return std::make_unique<TimeT>(); }
    bool GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const override;
    bool GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                         bool& isRef) const override;
    // Date and time of day to the second, "2021/02/01 12:13:14"; the fraction is not shown.
    bool FormatBytes(const uint8_t* bytes, uint8_t byteCount, std::string& text) const override;
    // A date and time as it is shown ("2021/02/01 12:13:14"), a date alone ("2021/02/01",
    // midnight) or a date and time as IODD files write them ("2021-02-01T12:13:14.567"), UTC:
    // seconds since 1900 (wrapped in 2036) and the fraction of the second in 2^-32 s, 8 octets.
    bool EncodeFromText(const std::string& subindex, const std::string& valueText, std::span<uint8_t> buffer,
                        uint8_t& byteCount, std::string& refDatatypeId, bool& isRef) const override;
};
