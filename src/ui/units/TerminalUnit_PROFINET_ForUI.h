/*
 * The PROFINET variant of the terminal unit, made of const overrides without state; it replaces
 * the module LED rule but inherits the answer for setting notes.
 */
#pragma once

#include "ui/units/TerminalUnitForUIDisplay.h"

class TerminalUnit_PROFINET_ForUI : public TerminalUnitForUIDisplay {
public:
    int GetIconBitmapId(uint32_t code) const override;
    int GetPictureBitmapId(uint32_t code) const override;
    void GetSettingItems(std::vector<SettingItem>& items, int page) const override;
    void GetSettingChoices(std::vector<SettingChoiceItem>& choices) const override;
    void GetStatusItems(std::vector<StatusItem>& items) const override;
    LedState GetModuleLedState(uint16_t statusWord) const override;
};
