#pragma once

#include <array>
#include <cstdint>

#include "data/converters/ConvertData_Base.h"

// Converts a unit's version (0010): 6 bytes for the unit named.
class UnitVersion_Data : public ConvertData_Base {
public:
    UnitVersion_Data() : ConvertData_Base(6) {}
    DataBlock Parse(const MemValSet* sets, int count) override;

private:
    static constexpr uint32_t kSize = 6;
    std::array<uint8_t, kSize> m_buffer{};
};
