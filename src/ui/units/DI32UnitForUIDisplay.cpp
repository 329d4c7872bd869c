/*
 * Presents the terminal-block digital inputs from constant tables, with the list building left to
 * the base class helpers. Settings 77 and 10 have one choice list each, while the hold time gets a
 * separate list for every point because the points do not all offer the same times. Picture and
 * LED positions are worked out from the unit code; current and tabs are fixed.
 */
#include "ui/units/DI32UnitForUIDisplay.h"

#include "ui/units/DigitalUnitCode.h"
#include "ui/units/TerminalBlockLedLayout.h"

namespace {

constexpr int32_t kChoice = SettingItem::kEntryChoice;
constexpr int32_t kPointPage = SettingItem::kChannelPage;
constexpr int32_t kHoldTimeSetting = 11;
// Points from 16 up offer only the hold times from 100 ms.
constexpr uint8_t kFirstLongHoldPoint = 16;
constexpr uint8_t kPointCount = 32;

// Setting 3 is entered as a number, so it has no row in kChoices.
constexpr SettingItemDef kItems[] = {
    {77, 185u, kChoice, SettingItem::kConnectorPage},
    {3, {135u, 475u}, SettingItem::kEntryNumber, kPointPage},
    {10, 142u, kChoice, kPointPage},
    {kHoldTimeSetting, 143u, kChoice, kPointPage},
};

constexpr ChoiceValueDef kPowerLineDetectionChoices[] = {{0, 382u}, {1, 507u}, {2, 508u}};

constexpr ChoiceSetDef kChoices[] = {
    {77, kPowerLineDetectionChoices},
    {10, kInputFilterTimeChoices},
};

using Code = DigitalUnitCode;

constexpr Code::PictureRule kPictureRules[] = {
    {1, Code::kConnectorTerminalBlock, Code::kThirtyTwoPoints, 209},
    {0, Code::kConnectorTerminalBlock, Code::kThirtyTwoPoints, 210},
};

}  // namespace

int DI32UnitForUIDisplay::GetPictureBitmapId(uint32_t code) const {
    return DigitalUnitCode(code).FindPicture(kPictureRules);
}

void DI32UnitForUIDisplay::GetSettingItems(std::vector<SettingItem>& items, int page) const {
    items.clear();
    AppendSettingItems(items, kItems, page);
}

void DI32UnitForUIDisplay::GetSettingChoices(std::vector<SettingChoiceItem>& choices) const {
    choices.clear();
    AppendChoices(choices, kChoices);
    const std::span<const ChoiceValueDef> holdTimes(kInputHoldTimeChoices);
    // No unit code arrives here, so lists are made for all 32 points, even if the unit has fewer.
    for (uint8_t point = 0; point < kPointCount; ++point) {
        // subspan(2) drops the first two hold times, which ties this line to the order of
        // kInputHoldTimeChoices. Point 15 still gets the full list, point 16 the shortened one.
        const auto offered = point < kFirstLongHoldPoint ? holdTimes : holdTimes.subspan(2);
        AppendChoices(choices, kHoldTimeSetting, offered, point);
    }
}

void DI32UnitForUIDisplay::GetLedLayout(uint32_t code, std::vector<LedSpot>& spots) const {
    GetTerminalBlockLedLayout(code, spots);
}

double DI32UnitForUIDisplay::GetExpectedPow(uint32_t /*code*/) const { return 155.0; }

ExpectedPowFactory DI32UnitForUIDisplay::GetExpectedPowFactory(uint32_t /*code*/) const { return {25, 40, 1, 5}; }

void DI32UnitForUIDisplay::GetSubPageIds(std::vector<int>& pages) const {
    pages = {kSubPageCurrentStatus, kSubPageBlockSettings, kSubPagePointSettings, kSubPageForcedIo};
}
