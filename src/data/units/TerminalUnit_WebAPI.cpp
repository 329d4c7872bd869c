/*
 * Uses the network reset table, so login and IP settings share one reset group, and maps no OPC UA
 * block.
 */
#include "data/units/TerminalUnit_WebAPI.h"

std::unique_ptr<CUnitInfo> TerminalUnit_WebAPI::Clone() const {
    return std::make_unique<TerminalUnit_WebAPI>();
}

bool TerminalUnit_WebAPI::ResetSettingsGroup(uint8_t group) {
    static const SettingsResetTable table = NetworkResetTable();
    return ApplyResetTable(table, group);
}

void TerminalUnit_WebAPI::InitMemMap() {
    SetTerminalMemMap(true, true, true, false);
}
