#include "data/converters/UnitVersion_Data.h"

DataBlock UnitVersion_Data::Parse(const MemValSet* sets, int count) {
    m_nLength = DecodeMember(sets, count, "DATA", m_buffer.data(), kSize);
    return DataBlock(m_buffer.data(), static_cast<uint16_t>(m_nLength), kStoreVersion, DataBlock::kModePlain, 0, 0);
}
