/*
 * Supplies the pictures, settings, statuses and expected current of the digital input units from
 * constant tables. The queries either hand a table to a base-class helper, which builds the rows
 * with their texts, or decode the unit code to pick a picture or a current range. The tables are
 * tied together by numbers: a setting number links an item to its choices or range, and a status
 * mask links a status row to its remedy.
 */
#include "ui/units/DIUnitForUIDisplay.h"

#include "ui/units/DigitalUnitCode.h"

namespace {

constexpr int32_t kChoice = SettingItem::kEntryChoice;
constexpr int32_t kNumber = SettingItem::kEntryNumber;
constexpr int32_t kPointPage = SettingItem::kChannelPage;

constexpr SettingItemDef kItems[] = {
    {7, 185u, kChoice, SettingItem::kConnectorPage},
    {3, {135u, 475u}, kNumber, kPointPage},
    {10, 142u, kChoice, kPointPage},
    {11, 143u, kChoice, kPointPage},
};

// Settings 7, 10 and 11 are the choice entries of kItems. Setting 3 is entered as a number, so it
// has its limits in GetSettingRanges instead.
constexpr ChoiceSetDef kChoices[] = {
    {7, kDisableEnableChoices},
    {10, kInputFilterTimeChoices},
    {11, kInputHoldTimeChoices},
};

constexpr StatusItemDef kStatusRows[] = {
    {0x8000, 185u, 208u, 3, 0},
    {0x4000, 136u, 209u, 2, 2},
    {0x2000, 384u, 210u, 3, 31},
    {0x1000, 383u, 385u, 1, 33},
};

// Masks and error numbers have to agree with kStatusRows, because the remedy is looked up by mask
// alone.
constexpr RemedyDef kRemedies[] = {
    {0x8000, {528}, 0},
    {0x4000, {529, 530, 531}, 2},
    {0x2000, {527}, 31},
    {0x1000, {527}, 33},
};

using Code = DigitalUnitCode;

// No two rules fit the same unit, so their order is free. Code 0x04040000 decodes to polarity 1,
// connector 0 and point group 4, which gives bitmap 162.
constexpr Code::PictureRule kPictureRules[] = {
    {1, Code::kConnectorM12, Code::kSixteenPoints, 162},
    {0, Code::kConnectorM12, Code::kSixteenPoints, 163},
    {0, Code::kConnectorM12, Code::kEightPoints, 161},
    {1, Code::kConnectorM12, Code::kEightPoints, 160},
    {1, Code::kConnectorM8, Code::kAny, 158},
    {0, Code::kConnectorM8, Code::kAny, 159},
};

}  // namespace

int DIUnitForUIDisplay::GetIconBitmapId(uint32_t /*code*/) const { return 173; }

int DIUnitForUIDisplay::GetPictureBitmapId(uint32_t code) const {
    return DigitalUnitCode(code).FindPicture(kPictureRules);
}

void DIUnitForUIDisplay::GetSettingItems(std::vector<SettingItem>& items, int page) const {
    items.clear();
    AppendSettingItems(items, kItems, page);
}

void DIUnitForUIDisplay::GetSettingChoices(std::vector<SettingChoiceItem>& choices) const {
    choices.clear();
    AppendChoices(choices, kChoices);
}

void DIUnitForUIDisplay::GetSettingRanges(std::vector<SettingRange>& ranges) const {
    // The upper limit 16777215 is 2^24 - 1, the largest 24-bit value.
    ranges = {SettingRange(3, 0, 16777215)};
}

double DIUnitForUIDisplay::GetExpectedPow(uint32_t /*code*/) const { return 110.0; }

ExpectedPowFactory DIUnitForUIDisplay::GetExpectedPowFactory(uint32_t code) const {
    // The connector changes just the lower limit of the unit supply: 20 mA with M8, 25 mA
    // otherwise.
    const bool m8 = DigitalUnitCode(code).connector == DigitalUnitCode::kConnectorM8;
    return {m8 ? 20 : 25, 40, 1, 5};
}

void DIUnitForUIDisplay::GetSubPageIds(std::vector<int>& pages) const {
    pages = {kSubPageCurrentStatus, kSubPageConnectorSettings, kSubPagePointSettings, kSubPageForcedIo};
}

void DIUnitForUIDisplay::GetStatusRemedyText(QString& text, uint16_t mask) const {
    text = FindRemedyText(kRemedies, mask);
}

void DIUnitForUIDisplay::GetStatusItems(std::vector<StatusItem>& items) const {
    items.clear();
    AppendStatusItems(items, kStatusRows);
}

int DIUnitForUIDisplay::GetStatusLedTable(StatusLedRule* rules, int byteSize) const {
    return CopyStatusLedRules(kDigitalPointLedRules, rules, byteSize);
}
