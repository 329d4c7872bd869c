/*
 * Supplies the settings, choices, limits, status rows, LED rules and remedy texts shown for the
 * analog output units. As with the input units, constant tables are passed to shared helpers, and
 * the setting number ties a kItems row to its choices or limits. The differences lie in the data:
 * no averaging count, no bipolar ranges, one signed format fewer, and a choice of what happens on
 * a communication error.
 */
#include "ui/units/AOUnitForUIDisplay.h"

#include "ui/units/AnalogTables.h"

namespace {

constexpr int32_t kChoice = SettingItem::kEntryChoice;
constexpr int32_t kNumber = SettingItem::kEntryNumber;
constexpr int32_t kChannelPage = SettingItem::kChannelPage;

// All rows are on the channel page, which the base class's sub-page list already covers. Settings
// 13 and 18 carry labels of their own, 467 and 444, where the input/output unit uses 145 and 150.
constexpr SettingItemDef kItems[] = {
    {7, 185u, kChoice, kChannelPage},  {13, 467u, kChoice, kChannelPage}, {17, 149u, kChoice, kChannelPage},
    {18, 444u, kChoice, kChannelPage}, {20, 152u, kChoice, kChannelPage}, {19, 151u, kChoice, kChannelPage},
    {23, 155u, kChoice, kChannelPage}, {24, 156u, kChoice, kChannelPage}, {25, 157u, kNumber, kChannelPage},
    {26, 158u, kNumber, kChannelPage}, {30, 163u, kChoice, kChannelPage}, {69, 380u, kChoice, kChannelPage},
    {12, 144u, kChoice, kChannelPage}, {29, 161u, kNumber, kChannelPage},
};

// The output units have no signed magnitude D.
constexpr ChoiceValueDef kSignedDataFormatChoicesWithoutD[] = {{2, 342u}, {3, 343u}, {4, 344u}, {6, 346u}, {7, 347u}};

// The codes keep the conversion numbering although the bipolar spans 0, 1 and 10 are left out, so
// the list starts at 2. Renumbering from 0 would make GetAnalogRange return a bipolar span.
constexpr ChoiceValueDef kOutputRangeChoices[] = {
    {2, "DC 0～10 V"}, {3, "DC 0～5 V"}, {4, "DC 1～5 V"}, {11, "DC 4～20 mA"}, {12, "DC 0～20 mA"}};

constexpr ChoiceValueDef kCommunicationErrorChoices[] = {{0, "OFF"}, {1, "User"}, {2, "HOLD"}};

// Setting 17 takes its values from two sets, which together offer 0 to 4, 6 and 7. The shared
// signed set would bring format 5 back.
constexpr ChoiceSetDef kChoices[] = {
    {7, kDisableEnableChoices},  {13, kAutoManualChoices},       {18, kOutputRangeChoices},
    {17, kOffsetDataFormatChoices}, {17, kSignedDataFormatChoicesWithoutD}, {20, kDisableEnableChoices},
    {19, kDisableEnableChoices}, {23, kDisableEnableChoices},    {24, kDisableEnableChoices},
    {30, kOffOnChoices},         {69, kDisableEnableChoices},    {12, kCommunicationErrorChoices},
};

constexpr StatusItemDef kStatusRows[] = {
    {0x8000, 185u, 208u, 3, 0}, {0x4000, 151u, 210u, 2, 4}, {0x2000, 152u, 210u, 2, 5},
    {0x1000, 155u, 210u, 2, 6}, {0x0800, 156u, 210u, 2, 7}, {0x0400, 193u, 183u, 1, 8},
    {0x0200, 384u, 383u, 3, 31}, {0x0100, 385u, 385u, 1, 33},
};

// Several bits share a pattern, so the LED alone does not tell them apart: 0x4000 and 0x2000 both
// flash amber fast. The status rows carry the detail.
constexpr StatusLedRule kPointLedRules[] = {
    {kLedRedFastFlash, 0x0200},   {kLedRedSlowFlash, 0x8000},   {kLedAmberFastFlash, 0x4000},
    {kLedAmberFastFlash, 0x2000}, {kLedAmberSlowFlash, 0x1000}, {kLedAmberSlowFlash, 0x0800},
    {kLedGreenSlowFlash, 0x0100},
};

}  // namespace

int AOUnitForUIDisplay::GetPictureBitmapId(uint32_t code) const {
    switch (ChannelGroupOf(code)) {
        case 1:
            return 191;
        case 2:
            return 193;
        default:
            return 0;
    }
}

void AOUnitForUIDisplay::GetSettingItems(std::vector<SettingItem>& items, int page) const {
    items.clear();
    AppendSettingItems(items, kItems, page);
}

void AOUnitForUIDisplay::GetSettingChoices(std::vector<SettingChoiceItem>& choices) const {
    choices.clear();
    AppendChoices(choices, kChoices);
}

void AOUnitForUIDisplay::GetSettingRanges(std::vector<SettingRange>& ranges) const {
    // One entry for each kNumber row in kItems; there is none for 16, which these units do not
    // have.
    ranges = {SettingRange(25, 0, 65535), SettingRange(26, 0, 65535), SettingRange(29, 0, 65535)};
}

double AOUnitForUIDisplay::GetExpectedPow(uint32_t /*code*/) const { return 25.0; }

ExpectedPowFactory AOUnitForUIDisplay::GetExpectedPowFactory(uint32_t /*code*/) const { return {10, 25, 20, 35}; }

void AOUnitForUIDisplay::GetStatusRemedyText(QString& text, uint16_t mask) const {
    // 33 matches the last value of the 0x0100 row in kStatusRows; the input units pass 32 for the
    // same bit.
    text = FindAnalogRemedyText(mask, 33);
}

void AOUnitForUIDisplay::GetStatusItems(std::vector<StatusItem>& items) const {
    items.clear();
    AppendStatusItems(items, kStatusRows);
}

int AOUnitForUIDisplay::GetStatusLedTable(StatusLedRule* rules, int byteSize) const {
    return CopyStatusLedRules(kPointLedRules, rules, byteSize);
}
