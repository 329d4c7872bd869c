/*
 * Presents the mixed digital input and output units from constant tables, giving the same answers
 * for every unit code. The settings methods clear the caller's list and fill it through the base
 * class helpers. The status rows and LED rules are read by the base class when it lists active
 * items or picks a point LED's state.
 */
#include "ui/units/DIOUnitForUIDisplay.h"

namespace {

constexpr int32_t kChoice = SettingItem::kEntryChoice;
constexpr int32_t kNumber = SettingItem::kEntryNumber;
constexpr int32_t kConnectorPage = SettingItem::kConnectorPage;
constexpr int32_t kPointPage = SettingItem::kChannelPage;

// Each row needs its counterpart: a choice setting a row in kChoices, a number setting (5 and 3) a
// range in GetSettingRanges.
constexpr SettingItemDef kItems[] = {
    {8, 140u, kChoice, kConnectorPage},
    {9, 141u, kChoice, kPointPage},
    {5, {137u, 475u}, kNumber, kPointPage},
    {12, 144u, kChoice, kPointPage},
    {7, 185u, kChoice, kConnectorPage},
    {10, 142u, kChoice, kPointPage},
    {11, 143u, kChoice, kPointPage},
    {3, {135u, 475u}, kNumber, kPointPage},
};

constexpr ChoiceSetDef kChoices[] = {
    {7, kOffOnChoices},       {10, kInputFilterTimeChoices}, {11, kInputHoldTimeChoices},
    {8, kOffOnChoices},       {9, kAutoManualChoices},       {12, kOffOnHoldChoices},
};

// The masks together cover 0xF100; any other status bit is listed as an unknown error by
// GetActiveStatusItems.
constexpr StatusItemDef kStatusRows[] = {
    {0x8000, 185u, 208u, 3, 0},
    {0x4000, 187u, 209u, 2, 2},
    {0x2000, 188u, 210u, 3, 3},
    {0x1000, 187u, 210u, 3, 31},
    {0x0100, 385u, 385u, 1, 33},
};

// The first matching rule wins, so a word of 0x6000 gives amber lit, not the fast flash of 0x4000.
// Bits 0x1000 and 0x0100 have no rule and alone yield kLedPageRule.
constexpr StatusLedRule kPointLedRules[] = {
    {kLedRedSlowFlash, 0x8000}, {kLedRedSlowFlash, 0x8000}, {kLedAmberLit, 0x2000}, {kLedAmberFastFlash, 0x4000}};

}  // namespace

int DIOUnitForUIDisplay::GetIconBitmapId(uint32_t /*code*/) const { return 173; }

int DIOUnitForUIDisplay::GetPictureBitmapId(uint32_t /*code*/) const {
    return 197;
}

void DIOUnitForUIDisplay::GetSettingItems(std::vector<SettingItem>& items, int page) const {
    items.clear();
    AppendSettingItems(items, kItems, page);
}

void DIOUnitForUIDisplay::GetSettingChoices(std::vector<SettingChoiceItem>& choices) const {
    choices.clear();
    AppendChoices(choices, kChoices);
}

void DIOUnitForUIDisplay::GetSettingRanges(std::vector<SettingRange>& ranges) const {
    // The upper limit 16777215 is 0xFFFFFF, the largest 24-bit count.
    ranges = {SettingRange(5, 0, 16777215), SettingRange(3, 0, 16777215)};
}

double DIOUnitForUIDisplay::GetExpectedPow(uint32_t /*code*/) const { return 0.0; }

ExpectedPowFactory DIOUnitForUIDisplay::GetExpectedPowFactory(uint32_t /*code*/) const { return {}; }

void DIOUnitForUIDisplay::GetStatusRemedyText(QString& text, uint16_t /*mask*/) const { text.clear(); }

void DIOUnitForUIDisplay::GetStatusItems(std::vector<StatusItem>& items) const {
    items.clear();
    AppendStatusItems(items, kStatusRows);
}

int DIOUnitForUIDisplay::GetStatusLedTable(StatusLedRule* rules, int byteSize) const {
    return CopyStatusLedRules(kPointLedRules, rules, byteSize);
}
