/*
 * Supplies the settings map, the reset values and the element lookup by which the analog
 * input/output units differ from CUnitInfo. The map comes into force when the base class's
 * AllocateBuffers calls InitMemMap; the reset table is used only when a settings group is reset.
 */
#include "data/units/AnalogIOUnit.h"

namespace {

// Columns are setting number, size in bytes, element width in bits and byte offset. The rows
// follow the offsets, not the setting numbers, which is why 14 stands after 18: GetChangedRange
// needs ascending offsets. Settings 27 and 30 have two 8-bit elements each, in bytes 160 to 161
// and 162 to 163.
const MemMapItem kMemMap[] = {
    MemMapItem(7, 1, 1, 16),    MemMapItem(13, 1, 1, 17),  MemMapItem(17, 2, 16, 32),
    MemMapItem(18, 4, 8, 40),   MemMapItem(14, 2, 16, 48), MemMapItem(19, 4, 8, 64),
    MemMapItem(20, 4, 8, 72),   MemMapItem(21, 8, 16, 80), MemMapItem(22, 8, 16, 96),
    MemMapItem(23, 4, 8, 112),  MemMapItem(24, 4, 8, 120), MemMapItem(25, 8, 16, 128),
    MemMapItem(26, 8, 16, 144), MemMapItem(27, 2, 8, 160), MemMapItem(30, 2, 8, 162),
    MemMapItem(28, 2, 8, 168),  MemMapItem(69, 4, 8, 176), MemMapItem(29, 4, 8, 212),
    MemMapItem(12, 2, 8, 226),
};

// The static table is filled on the first reset and then reused by all units of this type. One
// range may span two settings: 160 to 163 covers both 27 and 30.
const SettingsResetTable& ResetTable() {
    static const SettingsResetTable table = SettingsResetTable()
                                                .Group(16, 17, 0xFF)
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
                                                .Group(168, 169, 0xFF)
                                                .Group(176, 179, 0xFF)
                                                .Group(212, 215, 0xFF)
                                                .Group(226, 227, 0xFF)
                                                .Fill(16, 16, 0x0F)
                                                .Fill(32, 33, 0x01)
                                                .Fill(64, 67, 0x01)
                                                .Fill(72, 75, 0x01)
                                                .Fill(160, 163, 0x01)
                                                .Fill(226, 227, 0x02);
    return table;
}

}  // namespace

AnalogIOUnit::AnalogIOUnit() = default;

// The new unit starts without this one's identity, buffers or settings, so SetIdentity and then
// AllocateBuffers must follow.
std::unique_ptr<CUnitInfo> AnalogIOUnit::Clone() const {
    return std::make_unique<AnalogIOUnit>();
}

bool AnalogIOUnit::ResetSettingsGroup(uint8_t group) {
    return ApplyResetTable(ResetTable(), group);
}

bool AnalogIOUnit::GetMemMapElement(int32_t settingNo, uint8_t element, MemMapItem* out) {
    // Data format and averaging count hold one value for the whole unit, one 16-bit field that
    // every channel's row shows and sets.
    if (settingNo == 14 || settingNo == 17) {
        if (out == nullptr || !FindMemMapItem(settingNo, out)) return false;
        // Both settings are 2 bytes with a 16-bit element, so the base lookup would accept element
        // 0 only; element 1 would need 32 bits.
        out->nBitPos = 0;
        return true;
    }
    return CUnitInfo::GetMemMapElement(settingNo, element, out);
}

void AnalogIOUnit::InitMemMap() {
    SetMemMap(kMemMap);
}
