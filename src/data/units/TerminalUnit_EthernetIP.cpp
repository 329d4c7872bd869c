/*
 * Builds the EtherNet/IP terminal unit from the shared network reset table and a memory map
 * without the OPC UA block.
 */
#include "data/units/TerminalUnit_EthernetIP.h"

std::unique_ptr<CUnitInfo> TerminalUnit_EthernetIP::Clone() const {
    return std::make_unique<TerminalUnit_EthernetIP>();
}

bool TerminalUnit_EthernetIP::ResetSettingsGroup(uint8_t group) {
    static const SettingsResetTable table = NetworkResetTable();
    return ApplyResetTable(table, group);
}

void TerminalUnit_EthernetIP::InitMemMap() {
    SetTerminalMemMap(true, true, true, false);
}
