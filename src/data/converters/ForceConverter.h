#pragma once

#include <array>
#include <cstdint>

#include "data/DataBlock.h"

// What the force converters share over their converter base: the side fixed at construction
// and the buffer for a unit's forced values followed by as many masks.
template <class Base>
class ForceConverter : public Base {
public:
    explicit ForceConverter(bool inputSide) : Base(kSize), m_byInputSide(inputSide ? 1 : 0) {}
    int32_t GetSide() const override { return m_byInputSide ? 0 : 1; }

protected:
    static constexpr uint32_t kSize = 2049;

    // One unit's force state from the buffer; the offset tells where the masks begin.
    DataBlock UnitForceBlock(int32_t values) {
        this->m_nLength = 2 * values;
        return DataBlock(m_buffer.data(), static_cast<uint16_t>(this->m_nLength), GetSide(),
                         DataBlock::kModeOffset, static_cast<uint16_t>(values), 0);
    }

    uint8_t m_byInputSide;
    std::array<uint8_t, kSize> m_buffer{};
};
