#pragma once

#include <array>
#include <cstdint>

#include "data/ConvertData_Base.h"

// Converts the station's process data (6000): the output part (DATA) followed by the input part
// (DATA2); the block's offset tells where the input part begins.
class GetPrcData_Data : public ConvertData_Base {
public:
    GetPrcData_Data() : ConvertData_Base(kSize) {}
    DataBlock Parse(const MemValSet* sets, int count) override;

private:
    static constexpr uint32_t kSize = 1024;
    std::array<uint8_t, kSize> m_buffer{};
};
