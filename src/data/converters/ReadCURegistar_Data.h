#pragma once

#include <array>
#include <cstdint>

#include "data/converters/ConvertData_Base.h"

// Converts terminal-unit register data (F010): LEN bytes read from register position POS.
class ReadCURegistar_Data : public ConvertData_Base {
public:
    ReadCURegistar_Data() : ConvertData_Base(kSize) {}
    DataBlock Parse(const MemValSet* sets, int count) override;

private:
    static constexpr uint32_t kSize = 512;
    std::array<uint8_t, kSize> m_buffer{};
};
