/*
 * Joins both parts of the process data in one member buffer; the returned block points into it, so
 * the next Parse overwrites an earlier result.
 */
#include "data/GetPrcData_Data.h"

DataBlock GetPrcData_Data::Parse(const MemValSet* sets, int count) {
    m_buffer.fill(0);
    const int32_t outputBytes = DecodeMember(sets, count, "DATA", m_buffer.data(), kSize);
    // The input part gets only the room left: 24 output bytes leave 1000.
    const int32_t inputBytes =
        DecodeMember(sets, count, "DATA2", m_buffer.data() + outputBytes, kSize - static_cast<uint32_t>(outputBytes));
    m_nLength = outputBytes + inputBytes;
    return DataBlock(m_buffer.data(), static_cast<uint16_t>(m_nLength), kStoreProcessData, DataBlock::kModeOffset,
                     static_cast<uint16_t>(outputBytes), 0);
}
