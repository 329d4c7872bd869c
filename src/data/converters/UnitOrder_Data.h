#pragma once

#include <array>
#include <cstdint>

#include "data/converters/ConvertData_Base.h"

// Converts the unit order (2000): one record of 10 hexadecimal digits per unit, its position
// byte and its UnitIdWord (big-endian on the line, host order in the delivered block).
class UnitOrder_Data : public ConvertData_Base {
public:
    UnitOrder_Data() : ConvertData_Base(kSize) {}
    DataBlock Parse(const MemValSet* sets, int count) override;

private:
    static constexpr uint16_t kRecordSize = 5;
    static constexpr uint16_t kMaxUnits = 18;
    static constexpr uint16_t kSize = 32 * kRecordSize;
    // The unit reported with the communication error of a unit order that cannot be taken.
    static constexpr uint8_t kErrorUnit = 5;
    std::array<uint8_t, kSize> m_buffer{};
};
