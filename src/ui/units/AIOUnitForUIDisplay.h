#pragma once

#include "ui/units/AnalogUnitBaseForUIDisplay.h"

// The 2-channel analog input/output unit (one input, one output). It numbers its ranges on its own
// (GetConversionRangeCode) and has no picture and no remedy texts.
class AIOUnitForUIDisplay : public AnalogUnitBaseForUIDisplay {
public:
    int GetPictureBitmapId(uint32_t code) const override;
    void GetSettingItems(std::vector<SettingItem>& items, int page) const override;
    void GetSettingChoices(std::vector<SettingChoiceItem>& choices) const override;
    void GetSettingRanges(std::vector<SettingRange>& ranges) const override;
    double GetExpectedPow(uint32_t code) const override;
    ExpectedPowFactory GetExpectedPowFactory(uint32_t code) const override;
    void GetStatusItems(std::vector<StatusItem>& items) const override;
    int GetStatusLedTable(StatusLedRule* rules, int byteSize) const override;
};
