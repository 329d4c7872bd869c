/*
 * Adapts the generic terminal unit to PROFINET. Lists come from the shared base-class builders,
 * while the module LED is looked up in a rule table of its own.
 */
#include "ui/units/TerminalUnit_PROFINET_ForUI.h"

#include <iterator>

namespace {

// One word can carry the bits of several rows: 0x9000 holds both 0x8000 and 0x1000. The last mask,
// 0, names no bit.
constexpr StatusLedRule kModuleLedRules[] = {
    {kLedRedSlowFlash, 0x8000},       {kLedRedSlowFlash, 0x0008},   {kLedRedFastInSlowFlash, 0x0800},
    {kLedAmberFastFlash, 0x2000},     {kLedGreenSlowFlash, 0x1000}, {kLedGreenLit, 0},
};

}  // namespace

int TerminalUnit_PROFINET_ForUI::GetIconBitmapId(uint32_t /*code*/) const { return 179; }

int TerminalUnit_PROFINET_ForUI::GetPictureBitmapId(uint32_t /*code*/) const { return 215; }

void TerminalUnit_PROFINET_ForUI::GetSettingItems(std::vector<SettingItem>& items, int page) const {
    // No IpAddressItems() here, so the IP setting rows are not added.
    ListTerminalItems(items, page, false, {PowerOnTimeItems(), WebAccessItems()});
}

void TerminalUnit_PROFINET_ForUI::GetSettingChoices(std::vector<SettingChoiceItem>& choices) const {
    ListTerminalChoices(choices, false, true);
}

void TerminalUnit_PROFINET_ForUI::GetStatusItems(std::vector<StatusItem>& items) const {
    ListFieldbusStatusItems(items);
}

LedState TerminalUnit_PROFINET_ForUI::GetModuleLedState(uint16_t statusWord) const {
    // The row count is cast to uint8_t, which limits the table to 255 rows.
    return FindLedStateByMask(kModuleLedRules, static_cast<uint8_t>(std::size(kModuleLedRules)), statusWord);
}
