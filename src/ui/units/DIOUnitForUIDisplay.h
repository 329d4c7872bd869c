/*
 * Answers the display queries for one unit kind through const overrides that return a value or
 * fill a list, string or rule buffer the caller passes in. GetSubPageIds, GetLedLayout and
 * GetLedState are not overridden here, so the base class decides the tabs, LED positions and LED
 * states.
 */
#pragma once

#include "ui/units/CUnitBaseClassForUIDisplay.h"

// The digital input/output units (4 inputs, 4 outputs). They have no picture, no sub-window tabs
// and no remedy texts.
class DIOUnitForUIDisplay : public CUnitBaseClassForUIDisplay {
public:
    int GetIconBitmapId(uint32_t code) const override;
    int GetPictureBitmapId(uint32_t code) const override;
    void GetSettingItems(std::vector<SettingItem>& items, int page) const override;
    void GetSettingChoices(std::vector<SettingChoiceItem>& choices) const override;
    void GetSettingRanges(std::vector<SettingRange>& ranges) const override;
    double GetExpectedPow(uint32_t code) const override;
    ExpectedPowFactory GetExpectedPowFactory(uint32_t code) const override;
    void GetStatusRemedyText(QString& text, uint16_t mask) const override;
    void GetStatusItems(std::vector<StatusItem>& items) const override;
    int GetStatusLedTable(StatusLedRule* rules, int byteSize) const override;
};
