/*
 * Decodes register bytes from DATA and delivers them with LEN as the length and POS as the offset.
 * Text that does not decode whole raises the error flag, and the registry then stores nothing.
 */
#include "data/converters/ReadCURegistar_Data.h"

DataBlock ReadCURegistar_Data::Parse(const MemValSet* sets, int count) {
    m_buffer.fill(0);
    RequireWholeText(sets, count, "DATA", DecodeMember(sets, count, "DATA", m_buffer.data(), kSize));
    const int32_t length = GetUnitValue(sets, count, "LEN");
    // A missing LEN or POS reads as -1, which the check below turns into an error before the cast
    // to 16 bits could hide it.
    const int32_t position = GetUnitValue(sets, count, "POS");
    // A length or position that cannot be read gives nothing to store.
    if (length < 0 || length > 0xFFFF || position < 0 || position > 0xFFFF) RaiseError();
    m_nLength = length;
    return DataBlock(m_buffer.data(), static_cast<uint16_t>(length), kStoreRegisterData, DataBlock::kModeViewOffset,
                     static_cast<uint16_t>(position), 0);
}
