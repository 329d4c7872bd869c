/*
 * Adapts the generic terminal unit to WebAPI through fixed bitmap ids and the shared list builders
 * of the base class, keeping no state.
 */
#include "ui/units/TerminalUnit_WebAPI_ForUI.h"

int TerminalUnit_WebAPI_ForUI::GetIconBitmapId(uint32_t /*code*/) const { return 231; }

int TerminalUnit_WebAPI_ForUI::GetPictureBitmapId(uint32_t /*code*/) const { return 230; }

void TerminalUnit_WebAPI_ForUI::GetSettingItems(std::vector<SettingItem>& items, int page) const {
    ListTerminalItems(items, page, false, {PowerOnTimeItems(), IpAddressItems(), WebAccessItems()});
}

void TerminalUnit_WebAPI_ForUI::GetSettingChoices(std::vector<SettingChoiceItem>& choices) const {
    // Authentication choices are requested to go with the WebAccessItems() rows; the choices of
    // setting 70 are not.
    ListTerminalChoices(choices, false, true);
}

bool TerminalUnit_WebAPI_ForUI::GetSettingNote(int settingNo, QString& note) const {
    return GetRestartNote(settingNo, note, false);
}

void TerminalUnit_WebAPI_ForUI::GetStatusItems(std::vector<StatusItem>& items) const {
    ListFieldbusStatusItems(items);
}
