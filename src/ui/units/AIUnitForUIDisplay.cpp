/*
 * Supplies the settings, choices, limits, status rows, LED rules and remedy texts shown for the
 * analog input units. Constant tables hold most of the data, and the methods hand them to shared
 * helpers after clearing the caller's vector. A setting number links a row in kItems to its values
 * in kChoices or to its limits in GetSettingRanges, so a new setting has to be added in both
 * places. Status bits likewise link kStatusRows, kPointLedRules and the remedy lookup in the base
 * class.
 */
#include "ui/units/AIUnitForUIDisplay.h"

#include "ui/units/AnalogTables.h"

namespace {

constexpr int32_t kChoice = SettingItem::kEntryChoice;
constexpr int32_t kNumber = SettingItem::kEntryNumber;
constexpr int32_t kUnitPage = SettingItem::kUnitPage;
constexpr int32_t kChannelPage = SettingItem::kChannelPage;

// Settings 14 and 16 are the only rows on the unit page; they are the reason GetSubPageIds lists a
// unit settings page.
constexpr SettingItemDef kItems[] = {
    {7, 185u, kChoice, kChannelPage},    {14, 146u, kChoice, kUnitPage},      {16, {148u, "(ms)"}, kNumber, kUnitPage},
    {17, 149u, kChoice, kChannelPage},   {18, 150u, kChoice, kChannelPage},   {20, 152u, kChoice, kChannelPage},
    {19, 151u, kChoice, kChannelPage},   {23, 155u, kChoice, kChannelPage},   {24, 156u, kChoice, kChannelPage},
    {25, 157u, kNumber, kChannelPage},   {26, 158u, kNumber, kChannelPage},   {27, 159u, kChoice, kChannelPage},
    {69, 380u, kChoice, kChannelPage},   {28, 160u, kChoice, kChannelPage},
};

// These are already the conversion codes of GetAnalogRange, so GetConversionRangeCode passes them
// through: 11 is 4 to 20 mA in both. The gap from 5 to 9 is part of that numbering.
constexpr ChoiceValueDef kInputRangeChoices[] = {
    {0, "DC -10～+10 V"}, {1, "DC -5～+5 V"},    {2, "DC 0～10 V"},  {3, "DC 0～5 V"},
    {4, "DC 1～5 V"},     {10, "DC -20～+20 mA"}, {11, "DC 4～20 mA"}, {12, "DC 0～20 mA"},
};

// Both rows for setting 17 are needed to offer all eight data formats, 0 and 1 from one set and 2
// to 7 from the other.
constexpr ChoiceSetDef kChoices[] = {
    {7, kDisableEnableChoices},  {14, kAveragingCountChoices}, {17, kOffsetDataFormatChoices},
    {17, kSignedDataFormatChoices}, {18, kInputRangeChoices},  {20, kDisableEnableChoices},
    {19, kDisableEnableChoices}, {23, kDisableEnableChoices},  {24, kDisableEnableChoices},
    {27, kOffOnChoices},         {69, kDisableEnableChoices},  {28, kOffOnChoices},
};

constexpr StatusItemDef kStatusRows[] = {
    {0x8000, 185u, 208u, 3, 0}, {0x4000, 151u, 209u, 2, 4}, {0x2000, 152u, 209u, 2, 5},
    {0x1000, 155u, 209u, 2, 6}, {0x0800, 156u, 209u, 2, 7}, {0x0400, 193u, 183u, 1, 8},
    {0x0200, 384u, 384u, 3, 31}, {0x0100, 383u, 387u, 1, 32},
};

// Bit 0x0400 has a status row but no rule here, so it shows in the status list without an LED
// pattern from this table.
constexpr StatusLedRule kPointLedRules[] = {
    {kLedRedSlowFlash, 0x8000},   {kLedAmberFastFlash, 0x4000}, {kLedAmberFastFlash, 0x2000},
    {kLedAmberSlowFlash, 0x1000}, {kLedAmberSlowFlash, 0x0800}, {kLedRedFastFlash, 0x0200},
    {kLedGreenSlowFlash, 0x0100},
};

}  // namespace

// Only channel groups 1 and 2 have a picture; another group gives 0.
int AIUnitForUIDisplay::GetPictureBitmapId(uint32_t code) const {
    switch (ChannelGroupOf(code)) {
        case 1:
            return 190;
        case 2:
            return 192;
        default:
            return 0;
    }
}

void AIUnitForUIDisplay::GetSettingItems(std::vector<SettingItem>& items, int page) const {
    items.clear();
    AppendSettingItems(items, kItems, page);
}

void AIUnitForUIDisplay::GetSettingChoices(std::vector<SettingChoiceItem>& choices) const {
    choices.clear();
    AppendChoices(choices, kChoices);
}

void AIUnitForUIDisplay::GetSettingRanges(std::vector<SettingRange>& ranges) const {
    ranges = {SettingRange(16, 1, 65535), SettingRange(25, 0, 65535), SettingRange(26, 0, 65535)};
}

double AIUnitForUIDisplay::GetExpectedPow(uint32_t /*code*/) const { return 70.0; }

ExpectedPowFactory AIUnitForUIDisplay::GetExpectedPowFactory(uint32_t /*code*/) const { return {30, 45, 1, 5}; }

void AIUnitForUIDisplay::GetSubPageIds(std::vector<int>& pages) const {
    pages = {kSubPageCurrentStatus, kSubPageUnitSettings, kSubPageChannelSettings, kSubPageForcedIo};
}

// 32 must equal the last value of the 0x0100 row in kStatusRows, so that list and remedy name the
// same error.
void AIUnitForUIDisplay::GetStatusRemedyText(QString& text, uint16_t mask) const {
    text = FindAnalogRemedyText(mask, 32);
}

void AIUnitForUIDisplay::GetStatusItems(std::vector<StatusItem>& items) const {
    items.clear();
    AppendStatusItems(items, kStatusRows);
}

int AIUnitForUIDisplay::GetStatusLedTable(StatusLedRule* rules, int byteSize) const {
    return CopyStatusLedRules(kPointLedRules, rules, byteSize);
}
