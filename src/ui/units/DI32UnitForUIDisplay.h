/*
 * Replaces the picture, settings, choices, LED positions, expected current and tabs of the digital
 * input presentation, while the icon, setting ranges, status items and remedies are inherited
 * through DIUnitForUIDisplay.
 */
#pragma once

#include "ui/units/DIUnitForUIDisplay.h"

// The terminal-block digital input units (16 and 32 points).
class DI32UnitForUIDisplay : public DIUnitForUIDisplay {
public:
    int GetPictureBitmapId(uint32_t code) const override;
    void GetSettingItems(std::vector<SettingItem>& items, int page) const override;
    void GetSettingChoices(std::vector<SettingChoiceItem>& choices) const override;
    void GetLedLayout(uint32_t code, std::vector<LedSpot>& spots) const override;
    double GetExpectedPow(uint32_t code) const override;
    ExpectedPowFactory GetExpectedPowFactory(uint32_t code) const override;
    void GetSubPageIds(std::vector<int>& pages) const override;
};
