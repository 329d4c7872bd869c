/*
 * Replaces the tables of DigitalINUnit with ones for twice as many points, while the element
 * lookup stays inherited.
 */
#include "data/units/DigitalIN_32Unit.h"

namespace {

const MemMapItem kMemMap[] = {
    MemMapItem(77, 2, 2, 9),    MemMapItem(3, 96, 24, 16), MemMapItem(4, 96, 24, 112),
    MemMapItem(10, 12, 3, 230), MemMapItem(11, 8, 2, 244),
};

const SettingsResetTable& ResetTable() {
    static const SettingsResetTable table = SettingsResetTable()
                                                .Group(16, 111, 0xFF)
                                                .Group(230, 241, 0xFF)
                                                .Group(244, 251, 0xFF)
                                                .Group(9, 10, 1)
                                                .Fill(9, 10, 0xAA)
                                                .Fill(244, 247, 0xAA);
    return table;
}

}  // namespace

// The base constructor has already set both flags to 1, so the mirror flag keeps that value.
DigitalIN_32Unit::DigitalIN_32Unit() {
    m_byByteSwap = 0;
}

std::unique_ptr<CUnitInfo> DigitalIN_32Unit::Clone() const {
    return std::make_unique<DigitalIN_32Unit>();
}

// Needs its own override because the base version would apply the DigitalINUnit table, whose range
// from byte 16 ends at 63 instead of 111.
bool DigitalIN_32Unit::ResetSettingsGroup(uint8_t group) {
    return ApplyResetTable(ResetTable(), group);
}

void DigitalIN_32Unit::InitMemMap() {
    SetMemMap(kMemMap);
}
