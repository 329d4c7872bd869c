/*
 * Supplies the settings, choices, value limits, status rows and LED rules shown for the analog
 * input/output unit. The data sits in constant tables; the methods clear the caller's vector and
 * pass a table to the shared Append helpers, so a refill does not pile up rows. The tables are
 * tied together by setting number: a kChoice row in kItems has its values in kChoices, and a
 * kNumber row has its limits in GetSettingRanges. Sub-pages and remedy text come from the base
 * class.
 */
#include "ui/units/AIOUnitForUIDisplay.h"

#include "ui/units/AnalogTables.h"

namespace {

constexpr int32_t kChoice = SettingItem::kEntryChoice;
constexpr int32_t kNumber = SettingItem::kEntryNumber;
constexpr int32_t kChannelPage = SettingItem::kChannelPage;

// Settings 14 and 16 sit on the channel page here, while the input units keep them on the unit
// page. The base class's sub-page list therefore suffices.
constexpr SettingItemDef kItems[] = {
    {7, 185u, kChoice, kChannelPage},  {13, 145u, kChoice, kChannelPage}, {17, 149u, kChoice, kChannelPage},
    {18, 150u, kChoice, kChannelPage}, {14, 146u, kChoice, kChannelPage}, {16, 148u, kNumber, kChannelPage},
    {20, 152u, kChoice, kChannelPage}, {19, 151u, kChoice, kChannelPage}, {25, 157u, kNumber, kChannelPage},
    {26, 158u, kNumber, kChannelPage}, {23, 155u, kChoice, kChannelPage}, {24, 156u, kChoice, kChannelPage},
    {27, 159u, kChoice, kChannelPage}, {30, 163u, kChoice, kChannelPage}, {28, 160u, kChoice, kChannelPage},
    {69, 380u, kChoice, kChannelPage}, {29, 161u, kNumber, kChannelPage}, {12, 144u, kChoice, kChannelPage},
};

// These codes are this unit's own and must pass through GetConversionRangeCode before
// GetAnalogRange: 2 (1 to 5 V) becomes 4, while an untranslated 2 would mean 0 to 10 V. A new
// range needs a case there too.
constexpr ChoiceValueDef kRangeChoices[] = {
    {0, "DC 0～10 V"}, {1, "DC 0～5 V"}, {2, "DC 1～5 V"}, {10, "DC 4～20 mA"}, {11, "DC 0～20 mA"}};

constexpr ChoiceValueDef kBitWidthDataFormatChoices[] = {{0, "12bit"}, {1, "16bit"}};

constexpr ChoiceValueDef kCommunicationErrorChoices[] = {{0, "OFF"}, {1, "Custom"}, {2, "HOLD"}};

// Setting 17 has two rows because its values come from two sets, 0 and 1 from the first and 2 to 7
// from the second.
constexpr ChoiceSetDef kChoices[] = {
    {7, kDisableEnableChoices},    {13, kAutoManualChoices},       {18, kRangeChoices},
    {14, kAveragingCountChoices},  {17, kBitWidthDataFormatChoices}, {17, kSignedDataFormatChoices},
    {20, kDisableEnableChoices},   {19, kDisableEnableChoices},    {23, kDisableEnableChoices},
    {24, kDisableEnableChoices},   {30, kOffOnChoices},            {27, kOffOnChoices},
    {28, kOffOnChoices},           {69, kDisableEnableChoices},    {12, kCommunicationErrorChoices},
};

// Numbers 4 to 7 appear twice, with 209 as in the input units and with 210 as in the output units,
// because this unit has one channel of each.
constexpr StatusItemDef kStatusRows[] = {
    {0x4000, 151u, 209u, 2, 4},  {0x2000, 152u, 209u, 2, 5},  {0x1000, 153u, 209u, 2, 6},
    {0x0800, 192u, 209u, 2, 7},  {0x0400, 151u, 210u, 2, 4},  {0x0200, 152u, 210u, 2, 5},
    {0x0100, 153u, 210u, 2, 6},  {0x0080, 192u, 210u, 2, 7},  {0x0040, 193u, 183u, 1, 8},
    {0x0020, 384u, 383u, 3, 31}, {0x0010, 383u, 385u, 2, 32}, {0x0008, 385u, 385u, 2, 33},
};

constexpr StatusLedRule kPointLedRules[] = {
    {kLedRedFastFlash, 0x0020},   {kLedRedSlowFlash, 0x8000},   {kLedAmberFastFlash, 0x4000},
    {kLedAmberFastFlash, 0x2000}, {kLedAmberSlowFlash, 0x1000}, {kLedAmberSlowFlash, 0x0800},
};

}  // namespace

int AIOUnitForUIDisplay::GetPictureBitmapId(uint32_t /*code*/) const {
    return 194;
}

void AIOUnitForUIDisplay::GetSettingItems(std::vector<SettingItem>& items, int page) const {
    items.clear();
    AppendSettingItems(items, kItems, page);
}

void AIOUnitForUIDisplay::GetSettingChoices(std::vector<SettingChoiceItem>& choices) const {
    choices.clear();
    AppendChoices(choices, kChoices);
}

void AIOUnitForUIDisplay::GetSettingRanges(std::vector<SettingRange>& ranges) const {
    // Assignment replaces whatever the vector held, so no clear is needed first.
    ranges = {SettingRange(16, 1, 65535), SettingRange(25, 0, 65535), SettingRange(26, 0, 65535),
              SettingRange(29, 0, 65535)};
}

double AIOUnitForUIDisplay::GetExpectedPow(uint32_t /*code*/) const { return 0.0; }

ExpectedPowFactory AIOUnitForUIDisplay::GetExpectedPowFactory(uint32_t /*code*/) const { return {}; }

void AIOUnitForUIDisplay::GetStatusItems(std::vector<StatusItem>& items) const {
    items.clear();
    AppendStatusItems(items, kStatusRows);
}

int AIOUnitForUIDisplay::GetStatusLedTable(StatusLedRule* rules, int byteSize) const {
    return CopyStatusLedRules(kPointLedRules, rules, byteSize);
}
