/*
 * Overrides the base class's display queries for the input units; the conversion of channel words
 * stays in the base class.
 */
#pragma once

#include "ui/units/AnalogUnitBaseForUIDisplay.h"

// The analog input units of 2 and 4 channels.
class AIUnitForUIDisplay : public AnalogUnitBaseForUIDisplay {
public:
    int GetPictureBitmapId(uint32_t code) const override;
    void GetSettingItems(std::vector<SettingItem>& items, int page) const override;
    void GetSettingChoices(std::vector<SettingChoiceItem>& choices) const override;
    void GetSettingRanges(std::vector<SettingRange>& ranges) const override;
    double GetExpectedPow(uint32_t code) const override;
    ExpectedPowFactory GetExpectedPowFactory(uint32_t code) const override;
    // Differs from the base class's list by the unit settings page.
    void GetSubPageIds(std::vector<int>& pages) const override;
    // Replaces the base version, which only clears the text, with a lookup by status bit.
    void GetStatusRemedyText(QString& text, uint16_t mask) const override;
    void GetStatusItems(std::vector<StatusItem>& items) const override;
    int GetStatusLedTable(StatusLedRule* rules, int byteSize) const override;
};
