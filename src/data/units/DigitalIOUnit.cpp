/*
 * Holds the settings layout and reset defaults of units with both inputs and outputs, as static
 * tables read by the CUnitInfo helpers.
 */
#include "data/units/DigitalIOUnit.h"

namespace {

const MemMapItem kMemMap[] = {
    MemMapItem(7, 1, 1, 9),     MemMapItem(8, 1, 1, 10),   MemMapItem(9, 1, 1, 11),
    MemMapItem(3, 48, 24, 16),  MemMapItem(5, 48, 24, 16), MemMapItem(4, 24, 24, 112),
    MemMapItem(6, 24, 24, 136), MemMapItem(12, 4, 2, 220), MemMapItem(10, 6, 3, 230),
    MemMapItem(11, 4, 2, 244),
};

const SettingsResetTable& ResetTable() {
    static const SettingsResetTable table = SettingsResetTable()
                                                .Group(11, 11, 0xFF)
                                                .Group(16, 63, 0xFF)
                                                .Group(222, 223, 0xFF)
                                                .Group(230, 232, 0xFF)
                                                .Group(244, 245, 0xFF)
                                                .Group(9, 9, 1)
                                                .Group(10, 10, 0x0F)
                                                .Fill(9, 9, 0xFF)
                                                .Fill(10, 10, 0x0F)
                                                .Fill(11, 11, 0xFF)
                                                .Fill(220, 223, 0xAA);
    return table;
}

}  // namespace

DigitalIOUnit::DigitalIOUnit() {
    m_byMirror = 1;
    m_byByteSwap = 1;
}

std::unique_ptr<CUnitInfo> DigitalIOUnit::Clone() const {
    return std::make_unique<DigitalIOUnit>();
}

bool DigitalIOUnit::ResetSettingsGroup(uint8_t group) {
    return ApplyResetTable(ResetTable(), group);
}

// Lists each 24-bit item of the map; a further one added there must be listed here too, or it
// would count from the least significant bit.
bool DigitalIOUnit::GetMemMapElement(int32_t settingNo, uint8_t element, MemMapItem* out) {
    return GetDigitalElement(settingNo, element, out, {3, 4, 5, 6});
}

// Items 3 and 5 name the same bytes, 16 to 63, so an edit through one shows through the other.
// Items 4 and 6 are separate, at 112 to 135 and 136 to 159.
void DigitalIOUnit::InitMemMap() {
    SetMemMap(kMemMap);
}
