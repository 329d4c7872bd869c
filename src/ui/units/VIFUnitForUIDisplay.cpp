/*
 * Supplies what the UI shows for one unit type: bitmap numbers, setting rows, LED places and
 * states, status rows and remedy texts. Nearly all of it comes from the constant tables below,
 * which the getters copy into the caller's container or search by code or mask. The LED state is
 * worked out instead, from the status word and channel words the caller passes in. No getter
 * stores anything, so they can be called in any order.
 */
#include "ui/units/VIFUnitForUIDisplay.h"

#include <iterator>

namespace {

constexpr int32_t kChoice = SettingItem::kEntryChoice;
constexpr int32_t kPointPage = SettingItem::kChannelPage;

constexpr SettingItemDef kItems[] = {
    {8, 140u, kChoice, kPointPage},
    {5, 137u, SettingItem::kEntryNumber, kPointPage},
    {12, 144u, kChoice, kPointPage},
    {9, 141u, kChoice, kPointPage},
};

constexpr StatusItemDef kStatusRows[] = {
    {0x8000, 140u, 210u, 3, 3},
    {0x4000, 138u, 210u, 2, 2},
    {0x2000, 384u, 212u, 3, 31},
    {0x1000, 385u, 387u, 1, 33},
};

// The masks and the number after each text list repeat the first and last columns of kStatusRows,
// so the two tables have to change together.
constexpr RemedyDef kRemedies[] = {
    {0x8000, {154}, 3},
    {0x4000, {529, 530, 531}, 2, true},
    {0x2000, {527}, 31},
    {0x1000, {527}, 33},
};

constexpr StatusLedRule kUnitLedRules[] = {
    {kLedRedFastFlash, 0x2000}, {kLedRedSlowFlash, 0x8000}, {kLedAmberFastFlash, 0x4000}};

constexpr int kUnitLed = 11;
constexpr int kCycleCountLed = 12;
constexpr uint16_t kCycleCountBit = 0x4000;

// Bitmaps by valve series, for polarity 1 (models ending in S) and 0 (ending in K).
constexpr int kPictures[][2] = {{185, 187}, {186, 186}, {201, 202}, {203, 204}};

// The more points have passed their cycle-count threshold, the more urgent the LED.
LedState CycleCountLedState(int pointsOverThreshold) {
    // Bands of eight points: 8 gives slow amber, 9 fast amber, 17 slow red and 25 fast red. A
    // count of 0 falls through to green.
    if (pointsOverThreshold >= 25 && pointsOverThreshold <= 32) return kLedRedFastFlash;
    if (pointsOverThreshold >= 17 && pointsOverThreshold <= 24) return kLedRedSlowFlash;
    if (pointsOverThreshold >= 9 && pointsOverThreshold <= 16) return kLedAmberFastFlash;
    if (pointsOverThreshold >= 1 && pointsOverThreshold <= 8) return kLedAmberSlowFlash;
    return kLedGreenLit;
}

}  // namespace

int VIFUnitForUIDisplay::GetIconBitmapId(uint32_t /*code*/) const { return 171; }

int VIFUnitForUIDisplay::GetPictureBitmapId(uint32_t code) const {
    // Bits 16 to 22 hold the series and bit 23 the polarity. Code 0x00820000 gives series 2,
    // polarity 1 and picture 201; 0x00020000 gives 202. Series 4 and up have no row, hence the
    // check before indexing.
    const uint32_t series = (code >> 16) & 0x7Fu;
    const uint32_t polarity = (code >> 23) & 1u;
    if (series >= std::size(kPictures)) return 0;
    return kPictures[series][polarity == 1 ? 0 : 1];
}

void VIFUnitForUIDisplay::GetSettingItems(std::vector<SettingItem>& items, int page) const {
    items.clear();
    AppendSettingItems(items, kItems, page);
}

void VIFUnitForUIDisplay::GetSettingChoices(std::vector<SettingChoiceItem>& choices) const {
    choices.clear();
    AppendChoices(choices, kSignalLineChoiceSets);
}

void VIFUnitForUIDisplay::GetSettingRanges(std::vector<SettingRange>& ranges) const {
    // Setting 5 is the one row of kItems entered as a number, so it alone needs a range; the upper
    // end is the largest 24-bit number.
    ranges = {SettingRange(5, 0, 16777215)};
}

void VIFUnitForUIDisplay::GetLedLayout(uint32_t /*code*/, std::vector<LedSpot>& spots) const {
    spots = {LedSpot(kUnitLed, 7.6, 15.0, 0), LedSpot(kCycleCountLed, 7.6, 20.0, 0)};
}

LedState VIFUnitForUIDisplay::GetLedState(int ledId, uint8_t /*index*/, uint16_t statusWord,
                                          const uint16_t* channelWords, uint8_t channelWordCount) const {
    if (ledId == kUnitLed) {
        const LedState state =
            FindLedStateByMask(kUnitLedRules, static_cast<uint8_t>(std::size(kUnitLedRules)), statusWord);
        // No matching rule means green here. Passing kLedPageRule on would leave the unit LED to
        // the page's own rules.
        return state == kLedPageRule ? kLedGreenLit : state;
    }
    if (ledId != kCycleCountLed) return kLedPageRule;
    // The last channel word is the OR of the others and is not counted.
    int pointsOverThreshold = 0;
    // A count of 0 or 1 leaves nothing to examine, and the LED is green.
    for (int position = 0; position + 1 < channelWordCount; ++position) {
        if ((ChannelWordAt(channelWords, channelWordCount, position) & kCycleCountBit) != 0) ++pointsOverThreshold;
    }
    return CycleCountLedState(pointsOverThreshold);
}

double VIFUnitForUIDisplay::GetExpectedPow(uint32_t /*code*/) const { return 15.0; }

ExpectedPowFactory VIFUnitForUIDisplay::GetExpectedPowFactory(uint32_t /*code*/) const {
    return {999, 999, 999, 999};
}

void VIFUnitForUIDisplay::GetSubPageIds(std::vector<int>& pages) const {
    pages = {kSubPageCurrentStatus, kSubPagePointSettings, kSubPageForcedIo};
}

void VIFUnitForUIDisplay::GetStatusRemedyText(QString& text, uint16_t mask) const {
    text = FindRemedyText(kRemedies, mask);
}

void VIFUnitForUIDisplay::GetStatusItems(std::vector<StatusItem>& items) const {
    items.clear();
    AppendStatusItems(items, kStatusRows);
}
