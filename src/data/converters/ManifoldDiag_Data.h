#pragma once

#include <array>
#include <cstdint>

#include "data/converters/ConvertData_Base.h"

// Converts the station diagnosis (1000); its first byte is the station's diagnosis byte.
class ManifoldDiag_Data : public ConvertData_Base {
public:
    ManifoldDiag_Data() : ConvertData_Base(2) {}
    DataBlock Parse(const MemValSet* sets, int count) override;

private:
    static constexpr uint32_t kSize = 2;
    std::array<uint8_t, kSize> m_buffer{};
};
