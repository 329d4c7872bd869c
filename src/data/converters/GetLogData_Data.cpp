/*
 * Turns the DATA lists of an error log reply into records laid end to end in the member buffer.
 * Parse takes one list, ParseMulti runs through the lists of all parts with one running total, so
 * later parts continue where the earlier ones stopped. Both zero the buffer and the work record
 * first, and both deliver the bytes with POS as the offset and NUM as read.
 */
#include "data/converters/GetLogData_Data.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "data/converters/HexTextToBytes.h"
#include "data/converters/SplitText.h"

namespace {

// Caps NUM to what the buffer holds: 300 gives room for 255 records, and 0 or a missing NUM (-1)
// gives none. The sign test must precede the cast, which would turn -1 into a huge count.
uint32_t RecordRoom(int32_t count) {
    return count <= 0 ? 0u : std::min(static_cast<uint32_t>(count), GetLogData_Data::kMaxRecords);
}

}  // namespace

bool GetLogData_Data::AppendRecords(const char* list, uint32_t maxRecords, uint32_t& total) {
    std::vector<std::string_view> pieces;
    if (!SplitText(list, ';', pieces)) return false;
    // The total belongs to the caller and is moved on here, so a break at the limit still counts
    // as success.
    for (std::string_view piece : pieces) {
        // Records beyond NUM have no room in the log.
        if (total + ErrorLogRecord::kSize > maxRecords * ErrorLogRecord::kSize) break;
        const std::string digits(piece);
        // The work record is zeroed once per conversion: a short piece keeps the bytes of the
        // piece before it.
        HexTextToBytes(digits.c_str(), reinterpret_cast<uint8_t*>(&m_work), ErrorLogRecord::kSize);
        std::memcpy(m_buffer.data() + total, &m_work, ErrorLogRecord::kSize);
        total += ErrorLogRecord::kSize;
    }
    return true;
}

DataBlock GetLogData_Data::Parse(const MemValSet* sets, int count) {
    const int32_t records = GetUnitValue(sets, count, "NUM");
    m_buffer.fill(0);
    m_work = ErrorLogRecord();
    uint32_t total = 0;
    // Without a positive NUM the list is not even split, and the block has length 0.
    if (records > 0) AppendRecords(GetValueText(sets, count, "DATA"), RecordRoom(records), total);
    m_nLength = static_cast<int32_t>(total);
    return DataBlock(m_buffer.data(), static_cast<uint16_t>(total), kStoreErrorLog, DataBlock::kModeViewOffset,
                     static_cast<uint16_t>(GetUnitValue(sets, count, "POS")), records);
}

DataBlock GetLogData_Data::ParseMulti(const std::vector<MemValSet>& list) {
    // NUM is taken once for the whole reply, so the room it gives is shared by all parts and not
    // granted to each.
    const int32_t records = GetUnitFromList(list, "NUM");
    m_buffer.fill(0);
    m_work = ErrorLogRecord();
    uint32_t total = 0;
    for (const MemValSet& set : list) {
        if (std::strcmp(set.szMember, "DATA") != 0) continue;
        // The last list decides: a list that does not split refuses the reply.
        if (AppendRecords(set.szValue, RecordRoom(records), total)) {
            ClearError();
        } else {
            RaiseError();
        }
    }
    m_nLength = static_cast<int32_t>(total);
    return DataBlock(m_buffer.data(), static_cast<uint16_t>(total), kStoreErrorLog, DataBlock::kModeViewOffset,
                     static_cast<uint16_t>(GetUnitFromList(list, "POS")), records);
}
