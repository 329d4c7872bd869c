#pragma once

#include <array>
#include <cstdint>

#include "data/converters/ConvertData_Base.h"

// Converts the check values of all units (3000): one 8-digit field per unit, in position order.
class GetUnitCheckSum_Data : public ConvertData_Base {
public:
    GetUnitCheckSum_Data() : ConvertData_Base(72) {}
    DataBlock Parse(const MemValSet* sets, int count) override;

private:
    static constexpr uint32_t kSize = 72;
    std::array<uint8_t, kSize> m_buffer{};
};
