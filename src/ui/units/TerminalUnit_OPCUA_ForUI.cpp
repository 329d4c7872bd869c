/*
 * Adapts the generic terminal unit to OPC UA. The setting rows join the shared base-class tables
 * with a table of its own, and the other answers are fixed bitmap ids or calls to shared builders.
 */
#include "ui/units/TerminalUnit_OPCUA_ForUI.h"

namespace {

constexpr int32_t kUnitPage = SettingItem::kUnitPage;
constexpr int32_t kUsbOnly = SettingItem::kUsbOnly;
constexpr int32_t kText = SettingItem::kEntryText;

// Setting 78 is entered as an IPv4 address, 79 to 84 as text. The array has static storage, so the
// span made from it stays valid.
constexpr SettingItemDef kOpcUaItems[] = {
    {78, 571u, SettingItem::kEntryIpv4, kUnitPage, kUsbOnly},
    {79, 572u, kText, kUnitPage, kUsbOnly},
    {80, 573u, kText, kUnitPage, kUsbOnly},
    {81, 574u, kText, kUnitPage, kUsbOnly},
    {82, 575u, kText, kUnitPage, kUsbOnly},
    {83, 576u, kText, kUnitPage, kUsbOnly},
    {84, 577u, kText, kUnitPage, kUsbOnly},
};

}  // namespace

int TerminalUnit_OPCUA_ForUI::GetIconBitmapId(uint32_t /*code*/) const { return 236; }

int TerminalUnit_OPCUA_ForUI::GetPictureBitmapId(uint32_t /*code*/) const { return 235; }

void TerminalUnit_OPCUA_ForUI::GetSettingItems(std::vector<SettingItem>& items, int page) const {
    // The own rows go last, because the extra tables are appended in the order given here.
    ListTerminalItems(items, page, false, {PowerOnTimeItems(), IpAddressItems(), WebAccessItems(), kOpcUaItems});
}

void TerminalUnit_OPCUA_ForUI::GetSettingChoices(std::vector<SettingChoiceItem>& choices) const {
    ListTerminalChoices(choices, false, true);
}

bool TerminalUnit_OPCUA_ForUI::GetSettingNote(int settingNo, QString& note) const {
    return GetRestartNote(settingNo, note, true);
}

void TerminalUnit_OPCUA_ForUI::GetStatusItems(std::vector<StatusItem>& items) const {
    ListFieldbusStatusItems(items);
}
