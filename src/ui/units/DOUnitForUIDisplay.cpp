/*
 * Supplies the pictures, settings, statuses and expected current of the digital output units.
 * Item, status and remedy rows come from tables in this namespace, while the choice sets and
 * point-LED rules are shared with other unit kinds. DO32UnitForUIDisplay derives from this class
 * and keeps what it does not override, so edits to the settings or status tables affect both.
 */
#include "ui/units/DOUnitForUIDisplay.h"

#include "ui/units/DigitalUnitCode.h"

namespace {

constexpr int32_t kChoice = SettingItem::kEntryChoice;
constexpr int32_t kPointPage = SettingItem::kChannelPage;

// The choice entries 8, 9 and 12 need matching sets in kSignalLineChoiceSets, and the numeric
// entry 5 needs its range in GetSettingRanges.
constexpr SettingItemDef kItems[] = {
    {8, 140u, kChoice, kPointPage},
    {9, 141u, kChoice, kPointPage},
    {5, {137u, 475u}, SettingItem::kEntryNumber, kPointPage},
    {12, 144u, kChoice, kPointPage},
};

constexpr StatusItemDef kStatusRows[] = {
    {0x8000, 140u, 210u, 3, 3},
    {0x4000, 187u, 210u, 2, 2},
    {0x2000, 384u, 212u, 3, 31},
    {0x1000, 385u, 387u, 1, 33},
};

// Each row repeats the mask and error number of a row in kStatusRows; a status whose mask is
// changed in one table alone would lose its remedy.
constexpr RemedyDef kRemedies[] = {
    {0x8000, {532}, 3},
    {0x4000, {529, 530, 531}, 2},
    {0x2000, {527}, 31},
    {0x1000, {527}, 33},
};

using Code = DigitalUnitCode;

// The 8-point M12 models share bitmap 164 whatever their polarity, and the M8 models ignore the
// point group. A terminal-block code fits no rule here, which is why the derived class brings its
// own table.
constexpr Code::PictureRule kPictureRules[] = {
    {1, Code::kConnectorM12, Code::kSixteenPoints, 168},
    {0, Code::kConnectorM12, Code::kSixteenPoints, 169},
    {Code::kAny, Code::kConnectorM12, Code::kEightPoints, 164},
    {1, Code::kConnectorM8, Code::kAny, 165},
    {0, Code::kConnectorM8, Code::kAny, 166},
};

}  // namespace

int DOUnitForUIDisplay::GetIconBitmapId(uint32_t /*code*/) const { return 173; }

int DOUnitForUIDisplay::GetPictureBitmapId(uint32_t code) const {
    return DigitalUnitCode(code).FindPicture(kPictureRules);
}

void DOUnitForUIDisplay::GetSettingItems(std::vector<SettingItem>& items, int page) const {
    items.clear();
    AppendSettingItems(items, kItems, page);
}

void DOUnitForUIDisplay::GetSettingChoices(std::vector<SettingChoiceItem>& choices) const {
    choices.clear();
    // This set is shared with the valve-interface units, so adding a value to it changes their
    // choices as well.
    AppendChoices(choices, kSignalLineChoiceSets);
}

void DOUnitForUIDisplay::GetSettingRanges(std::vector<SettingRange>& ranges) const {
    ranges = {SettingRange(5, 0, 16777215)};
}

double DOUnitForUIDisplay::GetExpectedPow(uint32_t /*code*/) const { return 20.0; }

ExpectedPowFactory DOUnitForUIDisplay::GetExpectedPowFactory(uint32_t /*code*/) const { return {5, 15, 30, 45}; }

void DOUnitForUIDisplay::GetSubPageIds(std::vector<int>& pages) const {
    pages = {kSubPageCurrentStatus, kSubPagePointSettings, kSubPageForcedIo};
}

void DOUnitForUIDisplay::GetStatusRemedyText(QString& text, uint16_t mask) const {
    text = FindRemedyText(kRemedies, mask);
}

void DOUnitForUIDisplay::GetStatusItems(std::vector<StatusItem>& items) const {
    items.clear();
    AppendStatusItems(items, kStatusRows);
}

int DOUnitForUIDisplay::GetStatusLedTable(StatusLedRule* rules, int byteSize) const {
    return CopyStatusLedRules(kDigitalPointLedRules, rules, byteSize);
}
