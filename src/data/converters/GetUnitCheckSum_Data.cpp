/*
 * Packs the DATA list into the zeroed buffer and delivers just the decoded length, 0 when the list
 * does not split.
 */
#include "data/converters/GetUnitCheckSum_Data.h"

DataBlock GetUnitCheckSum_Data::Parse(const MemValSet* sets, int count) {
    m_buffer.fill(0);
    const int32_t decoded = HexListToBytes(m_buffer.data(), kSize, GetValueText(sets, count, "DATA"), 0);
    m_nLength = decoded < 0 ? 0 : decoded;
    return DataBlock(m_buffer.data(), static_cast<uint16_t>(m_nLength), kStoreCheckValues, DataBlock::kModeOffset, 4, 0);
}
