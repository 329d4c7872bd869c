#pragma once

#include <array>
#include <cstdint>

#include "data/converters/ConvertData_Base.h"

// Converts a unit's current data (6010): 16 bytes, which no unit keeps.
class GetCurrentUnitData_Data : public ConvertData_Base {
public:
    GetCurrentUnitData_Data() : ConvertData_Base(16) {}
    DataBlock Parse(const MemValSet* sets, int count) override;

private:
    static constexpr uint32_t kSize = 16;
    std::array<uint8_t, kSize> m_buffer{};
};
