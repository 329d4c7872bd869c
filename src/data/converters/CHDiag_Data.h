#pragma once

#include <array>
#include <cstdint>

#include "data/converters/ConvertData_Base.h"

// Converts a unit's channel diagnosis words (1020): a ";" list of 16-bit words.
class CHDiag_Data : public ConvertData_Base {
public:
    CHDiag_Data() : ConvertData_Base(68) {}
    DataBlock Parse(const MemValSet* sets, int count) override;

private:
    static constexpr uint32_t kSize = 68;
    std::array<uint8_t, kSize> m_buffer{};
};
