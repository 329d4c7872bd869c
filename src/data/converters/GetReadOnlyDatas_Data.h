#pragma once

#include <array>
#include <cstdint>

#include "data/converters/ConvertData_Base.h"

// Converts the terminal unit's read-only data (7010): 256 bytes for the station image.
class GetReadOnlyDatas_Data : public ConvertData_Base {
public:
    GetReadOnlyDatas_Data() : ConvertData_Base(256) {}
    DataBlock Parse(const MemValSet* sets, int count) override;

private:
    static constexpr uint32_t kSize = 256;
    std::array<uint8_t, kSize> m_buffer{};
};
