/*
 * Decodes DATA into a buffer cleared first, so a short reply leaves no older byte behind.
 */
#include "data/converters/UnitDiag_Data.h"

DataBlock UnitDiag_Data::Parse(const MemValSet* sets, int count) {
    m_buffer.fill(0);
    m_nLength = DecodeMember(sets, count, "DATA", m_buffer.data(), kSize);
    return DataBlock(m_buffer.data(), static_cast<uint16_t>(m_nLength), kStoreDiagnosis, DataBlock::kModePlain, 0, 0);
}
