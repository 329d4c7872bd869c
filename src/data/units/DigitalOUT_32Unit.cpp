/*
 * Lays out 32 output points and leaves the element lookup to DigitalOUTUnit.
 */
#include "data/units/DigitalOUT_32Unit.h"

namespace {

const MemMapItem kMemMap[] = {
    MemMapItem(8, 4, 1, 12),  MemMapItem(5, 96, 24, 16), MemMapItem(6, 96, 24, 112),
    MemMapItem(9, 4, 1, 212), MemMapItem(12, 8, 2, 216),
};

// The range 12 to 111 covers two neighbouring items, 8 at 12 to 15 and 5 at 16 to 111; 212 to 223
// likewise covers 9 and 12.
const SettingsResetTable& ResetTable() {
    static const SettingsResetTable table = SettingsResetTable()
                                                .Group(12, 111, 0xFF)
                                                .Group(212, 223, 0xFF)
                                                .Fill(12, 15, 0xFF)
                                                .Fill(216, 223, 0xAA);
    return table;
}

}  // namespace

// The base constructor sets this flag to 1 first; the mirror flag stays 1.
DigitalOUT_32Unit::DigitalOUT_32Unit() {
    m_byByteSwap = 0;
}

std::unique_ptr<CUnitInfo> DigitalOUT_32Unit::Clone() const {
    return std::make_unique<DigitalOUT_32Unit>();
}

bool DigitalOUT_32Unit::ResetSettingsGroup(uint8_t group) {
    return ApplyResetTable(ResetTable(), group);
}

void DigitalOUT_32Unit::InitMemMap() {
    SetMemMap(kMemMap);
}
