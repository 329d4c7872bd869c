/*
 * Gives EtherCAT terminal units their own reset table, memory map layout and read-only data set.
 */
#include "data/units/TerminalUnit_EtherCAT.h"

std::unique_ptr<CUnitInfo> TerminalUnit_EtherCAT::Clone() const {
    return std::make_unique<TerminalUnit_EtherCAT>();
}

bool TerminalUnit_EtherCAT::ResetSettingsGroup(uint8_t group) {
    // Byte 15 is added to group 0xFF with default 1; the table is built once, on the first call.
    static const SettingsResetTable table = BaseResetTable().Group(15, 15, 0xFF).Fill(15, 15, 1);
    return ApplyResetTable(table, group);
}

void TerminalUnit_EtherCAT::InitMemMap() {
    SetTerminalMemMap(true, false, false, false);
}

MemMapItem TerminalUnit_EtherCAT::FindTerminalItem(MemMapItem* out, int32_t settingNo) {
    return FindReadOnlyItem(kEtherCATReadOnlySet, out, settingNo);
}
