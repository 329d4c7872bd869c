#pragma once

#include <array>
#include <cstdint>

#include "data/ConvertData_Base.h"

// Converts the force state of one unit (5021 input, 5022 output): the forced values (DATA)
// followed by their masks (DATA2).
class GetUnitForce_Data : public ConvertData_Base {
public:
    explicit GetUnitForce_Data(bool inputSide) : ConvertData_Base(kSize), m_byInputSide(inputSide ? 1 : 0) {}
    int32_t GetSide() const override { return m_byInputSide ? 0 : 1; }
    DataBlock Parse(const MemValSet* sets, int count) override;

private:
    static constexpr uint32_t kSize = 2049;
    uint8_t m_byInputSide;
    std::array<uint8_t, kSize> m_buffer{};
};
