/*
 * Supplies what sets the analog input units apart from CUnitInfo: where each setting lies in the
 * settings memory, what a settings reset writes, and which settings are shared by all channels.
 * AllocateBuffers in the base class calls InitMemMap, and from then on element lookups and change
 * detection work on the map given here.
 */
#include "data/units/AnalogINUnit.h"

namespace {

// A row reads as setting number, size in bytes, element width in bits and byte offset: setting 17
// has four 8-bit elements in bytes 32 to 35. Keep the rows in ascending offset order, because
// GetChangedRange takes its start from the first changed row and its end from the last.
const MemMapItem kMemMap[] = {
    MemMapItem(7, 1, 1, 16),   MemMapItem(13, 1, 1, 17),   MemMapItem(14, 1, 8, 24),
    MemMapItem(15, 1, 8, 25),  MemMapItem(16, 2, 16, 26),  MemMapItem(17, 4, 8, 32),
    MemMapItem(18, 4, 8, 40),  MemMapItem(19, 4, 8, 64),   MemMapItem(20, 4, 8, 72),
    MemMapItem(21, 8, 16, 80), MemMapItem(22, 8, 16, 96),  MemMapItem(23, 4, 8, 112),
    MemMapItem(24, 4, 8, 120), MemMapItem(25, 8, 16, 128), MemMapItem(26, 8, 16, 144),
    MemMapItem(27, 4, 8, 160), MemMapItem(28, 4, 8, 168),  MemMapItem(69, 4, 8, 176),
};

// Built once on first use and shared by all units of this type. Ranges include both ends, so 32 to
// 35 covers the four bytes of setting 17.
const SettingsResetTable& ResetTable() {
    static const SettingsResetTable table = SettingsResetTable()
                                                .Group(16, 16, 0xFF)
                                                .Group(24, 24, 0xFF)
                                                .Group(26, 27, 0xFF)
                                                .Group(32, 35, 0xFF)
                                                .Group(40, 43, 0xFF)
                                                .Group(64, 67, 0xFF)
                                                .Group(72, 75, 0xFF)
                                                .Group(112, 115, 0xFF)
                                                .Group(120, 123, 0xFF)
                                                .Group(128, 135, 0xFF)
                                                .Group(144, 151, 0xFF)
                                                .Group(160, 163, 0xFF)
                                                .Group(168, 171, 0xFF)
                                                .Group(176, 179, 0xFF)
                                                .Fill(16, 16, 0x0F)
                                                .Fill(27, 27, 0x01)
                                                .Fill(32, 35, 0x01)
                                                .Fill(64, 67, 0x01)
                                                .Fill(72, 75, 0x01)
                                                .Fill(160, 163, 0x01)
                                                .Fill(176, 179, 0x01);
    return table;
}

}  // namespace

AnalogINUnit::AnalogINUnit() = default;

// Gives a fresh unit and copies nothing from this one; it needs SetIdentity and AllocateBuffers
// before use.
std::unique_ptr<CUnitInfo> AnalogINUnit::Clone() const {
    return std::make_unique<AnalogINUnit>();
}

bool AnalogINUnit::ResetSettingsGroup(uint8_t group) {
    return ApplyResetTable(ResetTable(), group);
}

bool AnalogINUnit::GetMemMapElement(int32_t settingNo, uint8_t element, MemMapItem* out) {
    // Averaging count, item 15 and sampling period hold one value for the whole unit.
    if (settingNo == 14 || settingNo == 15 || settingNo == 16) {
        if (out == nullptr || !FindMemMapItem(settingNo, out)) return false;
        // The base lookup would refuse element 1 of setting 14, as 16 bits exceed its single byte;
        // position 0 is given for whatever element is asked.
        out->nBitPos = 0;
        return true;
    }
    return CUnitInfo::GetMemMapElement(settingNo, element, out);
}

void AnalogINUnit::InitMemMap() {
    SetMemMap(kMemMap);
}
