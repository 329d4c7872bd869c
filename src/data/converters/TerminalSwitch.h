#pragma once

#include <array>
#include <cstdint>

#include "data/converters/ConvertData_Base.h"

// Converts the terminal unit's switch word (0004) for the station image.
class TerminalSwitch : public ConvertData_Base {
public:
    TerminalSwitch() : ConvertData_Base(4) {}
    DataBlock Parse(const MemValSet* sets, int count) override;

private:
    static constexpr uint32_t kSize = 4;
    std::array<uint8_t, kSize> m_buffer{};
};
