#pragma once

#include <array>
#include <cstdint>

#include <vector>

#include "data/converters/CConvrtData_SomeCmds.h"

// Converts the station's process data (6000): the output part (DATA) followed by the input part
// (DATA2); the block's offset tells where the input part begins. A station whose images do not
// fit one line sends them in parts, each part with the next pieces of both.
class GetPrcData_Data : public CConvrtData_SomeCmds {
public:
    GetPrcData_Data() : CConvrtData_SomeCmds(kSize) {}
    DataBlock Parse(const MemValSet* sets, int count) override;
    DataBlock ParseMulti(const std::vector<MemValSet>& list) override;

private:
    DataBlock Decode(const char* outputs, const char* inputs);

    static constexpr uint32_t kSize = 1024;
    std::array<uint8_t, kSize> m_buffer{};
};
