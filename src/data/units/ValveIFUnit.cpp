/*
 * Supplies the valve interface's fixed memory map and reset table to the inherited CUnitInfo
 * methods.
 */
#include "data/units/ValveIFUnit.h"

namespace {

// The second and fourth numbers chain the items: 12 + 4 = 16, 16 + 96 = 112, 212 + 4 = 216.
const MemMapItem kMemMap[] = {
    MemMapItem(8, 4, 1, 12),  MemMapItem(5, 96, 24, 16), MemMapItem(6, 96, 24, 112),
    MemMapItem(9, 4, 1, 212), MemMapItem(12, 8, 2, 216),
};

const SettingsResetTable& ResetTable() {
    // The fill covers the 8 bytes of item 12.
    static const SettingsResetTable table =
        SettingsResetTable().Group(11, 111, 0xFF).Group(212, 223, 0xFF).Fill(216, 223, 0xAA);
    return table;
}

}  // namespace

ValveIFUnit::ValveIFUnit() {
    m_byMirror = 1;
}

std::unique_ptr<CUnitInfo> ValveIFUnit::Clone() const {
    return std::make_unique<ValveIFUnit>();
}

bool ValveIFUnit::ResetSettingsGroup(uint8_t group) {
    return ApplyResetTable(ResetTable(), group);
}

bool ValveIFUnit::GetMemMapElement(int32_t settingNo, uint8_t element, MemMapItem* out) {
    return GetDigitalElement(settingNo, element, out, {5, 6});
}

void ValveIFUnit::InitMemMap() {
    SetMemMap(kMemMap);
}
