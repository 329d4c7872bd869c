/*
 * Adds the OPC UA block to the layout of the network terminal units.
 */
#include "data/units/TerminalUnit_OPCUA.h"

std::unique_ptr<CUnitInfo> TerminalUnit_OPCUA::Clone() const {
    return std::make_unique<TerminalUnit_OPCUA>();
}

bool TerminalUnit_OPCUA::ResetSettingsGroup(uint8_t group) {
    // Bytes 108 to 111 join the network group, with four default octets put from 108 on.
    static const SettingsResetTable table =
        NetworkResetTable().Group(108, 111, kNetworkGroup).Put(108, {192, 168, 1, 100});
    return ApplyResetTable(table, group);
}

void TerminalUnit_OPCUA::InitMemMap() {
    SetTerminalMemMap(true, true, true, true);
}
