/*
 * Decodes into a two-byte buffer that the converter owns, so a returned block is good only until
 * the next Parse.
 */
#pragma once

#include <array>
#include <cstdint>

#include "data/converters/ConvertData_Base.h"

// Converts a unit's diagnosis word (1010), big-endian.
class UnitDiag_Data : public ConvertData_Base {
public:
    UnitDiag_Data() : ConvertData_Base(1) {}
    DataBlock Parse(const MemValSet* sets, int count) override;

private:
    static constexpr uint32_t kSize = 2;
    std::array<uint8_t, kSize> m_buffer{};
};
