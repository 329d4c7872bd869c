/*
 * Adapts the generic terminal unit to EtherNet/IP. Each answer is either a fixed bitmap id or a
 * call to a shared list builder of the base class, steered by flags and extra tables; no state is
 * kept.
 */
#include "ui/units/TerminalUnit_EthernetIP_ForUI.h"

int TerminalUnit_EthernetIP_ForUI::GetIconBitmapId(uint32_t /*code*/) const { return 177; }

int TerminalUnit_EthernetIP_ForUI::GetPictureBitmapId(uint32_t /*code*/) const { return 207; }

void TerminalUnit_EthernetIP_ForUI::GetSettingItems(std::vector<SettingItem>& items, int page) const {
    ListTerminalItems(items, page, false, {PowerOnTimeItems(), IpAddressItems(), WebAccessItems()});
}

// Carries the choices of setting 70, which it does not list as an item.
void TerminalUnit_EthernetIP_ForUI::GetSettingChoices(std::vector<SettingChoiceItem>& choices) const {
    ListTerminalChoices(choices, true, true);
}

bool TerminalUnit_EthernetIP_ForUI::GetSettingNote(int settingNo, QString& note) const {
    // Notes are asked for the network settings only, not for the NTP server.
    return GetRestartNote(settingNo, note, false);
}

void TerminalUnit_EthernetIP_ForUI::GetStatusItems(std::vector<StatusItem>& items) const {
    ListFieldbusStatusItems(items);
}
