/*
 * Gives the digital input units their settings layout and reset defaults as static tables, which
 * the shared CUnitInfo helpers interpret. InitMemMap must run before an element lookup can find an
 * item, since the constructor leaves the map empty.
 */
#include "data/units/DigitalINUnit.h"

namespace {

const MemMapItem kMemMap[] = {
    MemMapItem(7, 1, 1, 9),    MemMapItem(3, 48, 24, 16), MemMapItem(4, 48, 24, 112),
    MemMapItem(10, 6, 3, 230), MemMapItem(11, 4, 2, 244),
};

const SettingsResetTable& ResetTable() {
    static const SettingsResetTable table = SettingsResetTable()
                                                .Group(16, 63, 0xFF)
                                                .Group(230, 235, 0xFF)
                                                .Group(244, 247, 0xFF)
                                                .Group(9, 9, 1)
                                                .Fill(9, 9, 0xFF);
    return table;
}

}  // namespace

DigitalINUnit::DigitalINUnit() {
    m_byMirror = 1;
    m_byByteSwap = 1;
}

std::unique_ptr<CUnitInfo> DigitalINUnit::Clone() const {
    return std::make_unique<DigitalINUnit>();
}

bool DigitalINUnit::ResetSettingsGroup(uint8_t group) {
    return ApplyResetTable(ResetTable(), group);
}

// Items 3 and 4 each hold sixteen 24-bit fields in 48 bytes and count from the first byte; 7, 10
// and 11 count from the least significant bit.
bool DigitalINUnit::GetMemMapElement(int32_t settingNo, uint8_t element, MemMapItem* out) {
    return GetDigitalElement(settingNo, element, out, {3, 4});
}

void DigitalINUnit::InitMemMap() {
    SetMemMap(kMemMap);
}
