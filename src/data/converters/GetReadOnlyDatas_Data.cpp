/*
 * Decodes DATA into the zeroed buffer and delivers all 256 bytes, raising the error flag when the
 * text did not decode whole.
 */
#include "data/converters/GetReadOnlyDatas_Data.h"

DataBlock GetReadOnlyDatas_Data::Parse(const MemValSet* sets, int count) {
    m_buffer.fill(0);
    RequireWholeText(sets, count, "DATA", DecodeMember(sets, count, "DATA", m_buffer.data(), kSize));
    return DataBlock(m_buffer.data(), kSize, kStoreReadOnlyData, DataBlock::kModePlain, 0, 0);
}
