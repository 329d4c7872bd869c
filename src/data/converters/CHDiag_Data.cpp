/*
 * Decodes the DATA list into the zeroed 68-byte buffer and delivers all 68 bytes with the count of
 * whole words decoded, 0 when the list does not split.
 */
#include "data/converters/CHDiag_Data.h"

DataBlock CHDiag_Data::Parse(const MemValSet* sets, int count) {
    m_buffer.fill(0);
    const int32_t decoded = HexListToBytes(m_buffer.data(), kSize, GetValueText(sets, count, "DATA"), 0);
    const auto words = static_cast<uint16_t>(decoded < 0 ? 0 : decoded / 2);
    return DataBlock(m_buffer.data(), kSize, kStoreDiagnosis, DataBlock::kModePerChannel, words, 0);
}
