#pragma once

#include "ui/units/CUnitBaseClassForUIDisplay.h"

// The IO-Link master unit: 8 ports, each in IO-Link mode, a digital input or output, or disabled.
// Two LEDs per port: the port status (9) and the port's signal (10).
class ILMUnitForUIDisplay : public CUnitBaseClassForUIDisplay {
public:
    int GetIconBitmapId(uint32_t code) const override;
    int GetPictureBitmapId(uint32_t code) const override;
    void GetSettingItems(std::vector<SettingItem>& items, int page) const override;
    void GetSettingChoices(std::vector<SettingChoiceItem>& choices) const override;
    void GetSettingRanges(std::vector<SettingRange>& ranges) const override;
    void GetLedLayout(uint32_t code, std::vector<LedSpot>& spots) const override;
    // channelWords holds one word per port and then their OR; index is the port.
    LedState GetLedState(int ledId, uint8_t index, uint16_t statusWord, const uint16_t* channelWords,
                         uint8_t channelWordCount) const override;
    double GetExpectedPow(uint32_t code) const override;
    ExpectedPowFactory GetExpectedPowFactory(uint32_t code) const override;
    void GetSubPageIds(std::vector<int>& pages) const override;
    void GetStatusRemedyText(QString& text, uint16_t mask) const override;
    void GetStatusItems(std::vector<StatusItem>& items) const override;
};
