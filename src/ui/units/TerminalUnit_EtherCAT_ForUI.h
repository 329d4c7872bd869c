#pragma once

#include "ui/units/TerminalUnitForUIDisplay.h"

// The EtherCAT terminal; through the kind mask also the terminal classes 2 to 5.
class TerminalUnit_EtherCAT_ForUI : public TerminalUnitForUIDisplay {
public:
    int GetIconBitmapId(uint32_t code) const override;
    void GetSettingItems(std::vector<SettingItem>& items, int page) const override;
    void GetSettingChoices(std::vector<SettingChoiceItem>& choices) const override;
    void GetStatusItems(std::vector<StatusItem>& items) const override;
    void GetNoWriteInfo(std::vector<NoWriteInfoItem>& rows, uint32_t code) const override;
};
