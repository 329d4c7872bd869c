/*
 * Builds the default and group tables by chained calls, each returning the table itself. Later
 * calls overwrite earlier ones, so a derived table can start from a base one.
 */
#include "data/units/SettingsResetTable.h"

#include <algorithm>

#include "comm/serial/trace/DebugTrace.h"

SettingsResetTable& SettingsResetTable::Group(uint16_t first, uint16_t last, uint8_t group) {
    // The check against kSize stops a range at byte 255, whatever last is.
    for (uint16_t i = first; i <= last && i < kSize; ++i) m_groups[i] = group;
    return *this;
}

SettingsResetTable& SettingsResetTable::Fill(uint16_t first, uint16_t last, uint8_t value) {
    for (uint16_t i = first; i <= last && i < kSize; ++i) m_defaults[i] = value;
    return *this;
}

SettingsResetTable& SettingsResetTable::Put(uint16_t offset, std::initializer_list<uint8_t> bytes) {
    for (uint8_t byte : bytes) {
        if (offset >= kSize) break;
        m_defaults[offset++] = byte;
    }
    return *this;
}

SettingsResetTable& SettingsResetTable::Text(uint16_t offset, uint16_t fieldSize, std::string_view text) {
    if (static_cast<uint32_t>(offset) + fieldSize > kSize || text.size() > fieldSize) {
        DebugTrace("SettingsResetTable::Text(%d) text of %zu bytes does not fit its field\r\n", __LINE__,
                   text.size());
        // Returns before writing, so the field keeps its earlier defaults.
        return *this;
    }
    std::fill_n(m_defaults.begin() + offset, fieldSize, 0);
    // A text as long as its field has no zero byte after it.
    std::copy(text.begin(), text.end(), m_defaults.begin() + offset);
    return *this;
}
