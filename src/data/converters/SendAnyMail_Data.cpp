/*
 * Builds a reply mail block in the converter's own buffer: LEN gives the length, DATA the bytes. A
 * mail starting with "IS" then passes through AppendIsduIndex, which must run before the block is
 * built because it raises m_nLength, the length the block delivers.
 */
#include "data/converters/SendAnyMail_Data.h"

#include <algorithm>
#include <cstring>

#include "data/converters/HexTextToBytes.h"

namespace {

uint32_t HalfLength(const char* text) { return text == nullptr ? 0u : static_cast<uint32_t>(std::strlen(text) / 2); }

}  // namespace

DataBlock SendAnyMail_Data::Parse(const MemValSet* sets, int count) {
    // Clearing first keeps the "IS" test below from seeing bytes of an earlier mail when DATA is
    // short or missing.
    m_buffer.fill(0);
    m_nLength = GetUnitValue(sets, count, "LEN");
    if (m_nLength < 0 || static_cast<uint32_t>(m_nLength) > kSize) {
        RaiseError();
        m_nLength = 0;
    }
    RequireWholeText(sets, count, "DATA", DecodeMember(sets, count, "DATA", m_buffer.data(), kSize));
    const bool isduAnswer = m_buffer[0] == 'I' && m_buffer[1] == 'S';
    const uint8_t offset = isduAnswer ? AppendIsduIndex(sets, count) : 0;
    return DataBlock(m_buffer.data(), static_cast<uint16_t>(m_nLength), kStoreReplyMail, DataBlock::kModeViewOffset,
                     offset, 0);
}

uint8_t SendAnyMail_Data::AppendIsduIndex(const MemValSet* sets, int count) {
    const uint32_t before = static_cast<uint32_t>(m_nLength);
    const char* index = GetValueText(sets, count, "INDEX");
    const char* subindex = GetValueText(sets, count, "SUBINDEX");
    const uint32_t indexBytes = HalfLength(index);
    const uint32_t subindexBytes = HalfLength(subindex);
    // Index and subindex must fit behind the mail; a mail that leaves no room is refused.
    if (indexBytes > 4 || subindexBytes > 2 || before + indexBytes + subindexBytes > kSize) {
        RaiseError();
        return static_cast<uint8_t>(before);
    }
    if (static_cast<uint32_t>(HexTextToBytes(index, m_buffer.data() + before, 4)) != indexBytes) RaiseError();
    if (static_cast<uint32_t>(HexTextToBytes(subindex, m_buffer.data() + before + indexBytes, 2)) != subindexBytes) {
        RaiseError();
    }
    // With a 10-byte mail, INDEX "0012" and SUBINDEX "01", the index takes bytes 10 and 11, the
    // subindex byte 12, the length becomes 13 and the answer is 10.
    m_nLength = static_cast<int32_t>(before + indexBytes + subindexBytes);
    return static_cast<uint8_t>(before);
}
