/*
 * Decodes the whole order list first, then checks the record count, and only then turns the words
 * round in place.
 */
#include "data/converters/UnitOrder_Data.h"

#include <algorithm>

#include "comm/serial/ComErrInfo.h"
#include "comm/serial/trace/LogManager.h"

DataBlock UnitOrder_Data::Parse(const MemValSet* sets, int count) {
    m_buffer.fill(0);
    const int32_t decoded = HexListToBytes(m_buffer.data(), kSize, GetValueText(sets, count, "DATA"), 0);
    const int32_t records = decoded / kRecordSize;
    // 95 decoded bytes make 19 records, one above the limit, and give an empty block.
    if (decoded < 0 || records > kMaxUnits) {
        RaiseError();
        const char* code = GetValueText(sets, count, "CMD");
        LogManager::GetInstance().SetComError(code == nullptr ? "" : code, kErrorUnit, ComErrInfo::kUnreadable);
        return DataBlock(m_buffer.data(), 0, kStoreUnitOrder, DataBlock::kModeOffset, kRecordSize, 0);
    }
    for (int32_t i = 0; i < records; ++i) {
        uint8_t* word = m_buffer.data() + i * kRecordSize + 1;
        // The position byte stays put: 01 12 34 56 78 becomes 01 78 56 34 12.
        std::reverse(word, word + 4);
    }
    m_nLength = decoded;
    return DataBlock(m_buffer.data(), static_cast<uint16_t>(decoded), kStoreUnitOrder, DataBlock::kModeOffset,
                     kRecordSize, 0);
}
