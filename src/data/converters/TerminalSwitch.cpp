/*
 * Decodes the DATA text into the member buffer and returns a block over that buffer.
 */
#include "data/converters/TerminalSwitch.h"

DataBlock TerminalSwitch::Parse(const MemValSet* sets, int count) {
    m_nLength = DecodeMember(sets, count, "DATA", m_buffer.data(), kSize);
    return DataBlock(m_buffer.data(), static_cast<uint16_t>(m_nLength), kStoreSwitchWord, DataBlock::kModePlain, 0, 0);
}
