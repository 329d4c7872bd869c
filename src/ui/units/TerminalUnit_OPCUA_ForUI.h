/*
 * The OPC UA variant of the terminal unit, made of const overrides without state; module LED and
 * information rows stay with the base class.
 */
#pragma once

#include "ui/units/TerminalUnitForUIDisplay.h"

class TerminalUnit_OPCUA_ForUI : public TerminalUnitForUIDisplay {
public:
    int GetIconBitmapId(uint32_t code) const override;
    int GetPictureBitmapId(uint32_t code) const override;
    void GetSettingItems(std::vector<SettingItem>& items, int page) const override;
    void GetSettingChoices(std::vector<SettingChoiceItem>& choices) const override;
    bool GetSettingNote(int settingNo, QString& note) const override;
    void GetStatusItems(std::vector<StatusItem>& items) const override;
};
