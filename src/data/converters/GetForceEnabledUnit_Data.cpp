#include "data/converters/GetForceEnabledUnit_Data.h"

DataBlock GetForceEnabledUnit_Data::Parse(const MemValSet* sets, int count) {
    m_buffer.fill(0);
    // Without DATA, or with a list that does not split, no unit is forced.
    const int32_t units = DecimalListToBytes(m_buffer.data(), kSize, GetValueText(sets, count, "DATA"), 0, 1);
    m_nLength = units < 0 ? 0 : units;
    const int32_t kind = m_byInputSide ? kStoreForcingEnabledInput : kStoreForcingEnabledOutput;
    return DataBlock(m_buffer.data(), static_cast<uint16_t>(m_nLength), kind, DataBlock::kModeOffset, 1, 0);
}
