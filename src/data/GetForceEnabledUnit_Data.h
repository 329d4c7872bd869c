#pragma once

#include <array>
#include <cstdint>

#include "data/ConvertData_Base.h"

// Converts the list of units with forcing enabled (5201 input, 5202 output): a ";" list of
// decimal unit indexes, one byte each, for every unit's forced flag of that side.
class GetForceEnabledUnit_Data : public ConvertData_Base {
public:
    // The two ReplyStoreKind values beyond the unit-kind range that only this converter delivers.
    static constexpr int32_t kStoreForcingEnabledInput = 14;
    static constexpr int32_t kStoreForcingEnabledOutput = 15;

    explicit GetForceEnabledUnit_Data(bool inputSide)
        : ConvertData_Base(kSize), m_byInputSide(inputSide ? 1 : 0) {}
    int32_t GetSide() const override { return m_byInputSide ? 0 : 1; }
    DataBlock Parse(const MemValSet* sets, int count) override;

private:
    static constexpr uint32_t kSize = 2049;
    uint8_t m_byInputSide;
    std::array<uint8_t, kSize> m_buffer{};
};
