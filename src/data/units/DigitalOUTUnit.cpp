/*
 * Describes the settings through two static tables that must agree on byte offsets: the memory map
 * locates a setting and the reset table restores its bytes.
 */
#include "data/units/DigitalOUTUnit.h"

namespace {

const MemMapItem kMemMap[] = {
    MemMapItem(8, 2, 1, 9),     MemMapItem(9, 2, 1, 11),   MemMapItem(5, 48, 24, 16),
    MemMapItem(6, 48, 24, 112), MemMapItem(12, 4, 2, 220),
};

const SettingsResetTable& ResetTable() {
    static const SettingsResetTable table = SettingsResetTable()
                                                .Group(9, 12, 0xFF)
                                                .Group(16, 63, 0xFF)
                                                .Group(220, 223, 0xFF)
                                                .Fill(9, 10, 0xFF)
                                                .Fill(220, 223, 0xAA);
    return table;
}

}  // namespace

DigitalOUTUnit::DigitalOUTUnit() {
    m_byMirror = 1;
    m_byByteSwap = 1;
}

std::unique_ptr<CUnitInfo> DigitalOUTUnit::Clone() const {
    return std::make_unique<DigitalOUTUnit>();
}

bool DigitalOUTUnit::ResetSettingsGroup(uint8_t group) {
    return ApplyResetTable(ResetTable(), group);
}

// Items 5 and 6 hold 24-bit fields and count from the first byte. DigitalOUT_32Unit inherits this
// list, so its map has to use the same two ids for them.
bool DigitalOUTUnit::GetMemMapElement(int32_t settingNo, uint8_t element, MemMapItem* out) {
    return GetDigitalElement(settingNo, element, out, {5, 6});
}

void DigitalOUTUnit::InitMemMap() {
    SetMemMap(kMemMap);
}
