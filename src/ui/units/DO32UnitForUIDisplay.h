/*
 * Settings, choices, statuses, remedies, tabs, icon and LED rules are inherited from
 * DOUnitForUIDisplay, so a change there reaches these units too.
 */
#pragma once

#include "ui/units/DOUnitForUIDisplay.h"

// The terminal-block digital output units (16 and 32 points).
class DO32UnitForUIDisplay : public DOUnitForUIDisplay {
public:
    int GetPictureBitmapId(uint32_t code) const override;
    void GetLedLayout(uint32_t code, std::vector<LedSpot>& spots) const override;
    double GetExpectedPow(uint32_t code) const override;
    ExpectedPowFactory GetExpectedPowFactory(uint32_t code) const override;
};
