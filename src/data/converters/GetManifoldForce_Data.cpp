/*
 * Delivers the force state of the units one by one from a multi-part reply. SetMultiReply puts the
 * cursor at the front, and each Convert looks up the next UNIT from there, then lets
 * ExtractNextUnit fill the shared buffer and move the cursor on. A block must therefore be stored
 * before the next Convert overwrites its bytes. With an empty list the single-line table is used
 * and -1 marks a block for the whole station.
 */
#include "data/converters/GetManifoldForce_Data.h"

#include <cstring>

#include "data/converters/HexTextToBytes.h"

int32_t GetManifoldForce_Data::Convert() {
    if (List().empty()) {
        m_block = Parse(ReplyTable(), SetCount());
        return -1;
    }
    const std::vector<MemValSet>& list = List();
    // This scan leaves the cursor alone; ExtractNextUnit moves it. For parts of CMD, UNIT, DATA,
    // DATA2 the first call ends with the cursor at 4, and the second finds its UNIT at 5.
    for (size_t i = static_cast<size_t>(m_nCursor); i < list.size(); ++i) {
        if (std::strcmp(list[i].szMember, "UNIT") != 0) continue;
        const int32_t unit = GetUnitValue(&list[i], 1, "UNIT");
        m_block = ParseMulti(list);
        return unit;
    }
    // With no UNIT left, -1 ends the caller's loop; m_block still holds the unit delivered before.
    return -1;
}

void GetManifoldForce_Data::SetMultiReply(const std::vector<MemValSet>& list) {
    CConvrtData_SomeCmds::SetMultiReply(list);
    m_nCursor = 0;
}

DataBlock GetManifoldForce_Data::Parse(const MemValSet*, int) {
    // Nothing forced on this side: the station store empties every unit's force block.
    return DataBlock(m_buffer.data(), static_cast<uint16_t>(m_nLength), GetSide(), DataBlock::kModeOffset, 0, 0);
}

DataBlock GetManifoldForce_Data::ParseMulti(const std::vector<MemValSet>&) {
    return UnitForceBlock(ExtractNextUnit());
}

int32_t GetManifoldForce_Data::ExtractNextUnit() {
    const std::vector<MemValSet>& list = List();
    bool unitKnown = false;
    bool valuesSeen = false;
    bool masksSeen = false;
    int32_t values = 0;
    while (static_cast<size_t>(m_nCursor) < list.size()) {
        const MemValSet& set = list[static_cast<size_t>(m_nCursor)];
        ++m_nCursor;
        if (std::strcmp(set.szMember, "UNIT") == 0) {
            unitKnown = true;
            valuesSeen = false;
            masksSeen = false;
            // Values and masks of the previous unit must not show through when this one sends
            // fewer bytes.
            m_buffer.fill(0);
        } else if (std::strcmp(set.szMember, "DATA") == 0) {
            values = HexTextToBytes(set.szValue, m_buffer.data(), kSize);
            valuesSeen = true;
        } else if (std::strcmp(set.szMember, "DATA2") == 0) {
            // The masks go right behind the values, so DATA has to come before DATA2: 4 value
            // bytes put the first mask at index 4.
            HexTextToBytes(set.szValue, m_buffer.data() + values, kSize - static_cast<uint32_t>(values));
            masksSeen = true;
        }
        if (unitKnown && valuesSeen && masksSeen) return values;
    }
    return 0;
}
