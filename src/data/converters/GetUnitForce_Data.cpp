/*
 * Decodes DATA and puts the DATA2 masks directly behind it, so the number of value bytes is also
 * the masks' offset.
 */
#include "data/converters/GetUnitForce_Data.h"

DataBlock GetUnitForce_Data::Parse(const MemValSet* sets, int count) {
    m_buffer.fill(0);
    const int32_t values = DecodeMember(sets, count, "DATA", m_buffer.data(), kSize);
    DecodeMember(sets, count, "DATA2", m_buffer.data() + values, kSize - static_cast<uint32_t>(values));
    return UnitForceBlock(values);
}
