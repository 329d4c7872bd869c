#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/converters/CConvrtData_SomeCmds.h"
#include "data/ErrorLogRecord.h"

// Converts records of the station's error log (4000): NUM records from record POS on, each a
// 32-digit field of a ";" list, in one line or in parts.
class GetLogData_Data : public CConvrtData_SomeCmds {
public:
    static constexpr uint32_t kMaxRecords = 255;

    GetLogData_Data() : CConvrtData_SomeCmds(kSize) {}
    DataBlock Parse(const MemValSet* sets, int count) override;
    DataBlock ParseMulti(const std::vector<MemValSet>& list) override;

private:
    static constexpr uint32_t kSize = kMaxRecords * ErrorLogRecord::kSize;

    // Appends the record of each piece while room remains for maxRecords records; false when
    // the list does not split.
    bool AppendRecords(const char* list, uint32_t maxRecords, uint32_t& total);

    std::array<uint8_t, kSize> m_buffer{};
    ErrorLogRecord m_work;
};
