/*
 * Pairs the web-login defaults with a memory map that has the web login block but no IP address
 * block, and looks up read-only items in the PROFINET set.
 */
#include "data/units/TerminalUnit_PROFINET.h"

std::unique_ptr<CUnitInfo> TerminalUnit_PROFINET::Clone() const {
    return std::make_unique<TerminalUnit_PROFINET>();
}

bool TerminalUnit_PROFINET::ResetSettingsGroup(uint8_t group) {
    static const SettingsResetTable table = WebLoginResetTable();
    return ApplyResetTable(table, group);
}

void TerminalUnit_PROFINET::InitMemMap() {
    SetTerminalMemMap(true, false, true, false);
}

MemMapItem TerminalUnit_PROFINET::FindTerminalItem(MemMapItem* out, int32_t settingNo) {
    return FindReadOnlyItem(kProfinetReadOnlySet, out, settingNo);
}
