/*
 * Supplies the display data of the IO-Link master unit: port settings, LED positions and states,
 * statuses, remedies and tabs. The list queries clear or overwrite the caller's list and fill it
 * from constant tables. LED drawing takes two steps: GetLedLayout gives each port two spots with
 * an LED id and a port index, and GetLedState takes such an id and index and turns the port's word
 * into a drawing state. Setting numbers and status masks are the keys that hold the tables
 * together.
 */
#include "ui/units/ILMUnitForUIDisplay.h"

#include <iterator>

namespace {

constexpr int32_t kChoice = SettingItem::kEntryChoice;
constexpr int32_t kNumber = SettingItem::kEntryNumber;
constexpr int32_t kPortPage = SettingItem::kChannelPage;

// Settings 10, 11 and 12 carry the same numbers and labels as on the digital units and use the
// same shared choice values. An entry of kind kChoice needs a set in kChoices, and a kNumber entry
// needs a row in kRanges.
constexpr SettingItemDef kItems[] = {
    {54, 302u, kNumber, kPortPage},
    {55, 303u, kNumber, kPortPage},
    {56, 304u, kNumber, kPortPage},
    {57, {288u, "(byte)"}, kNumber, kPortPage},
    {58, {289u, "(byte)"}, kNumber, kPortPage},
    {50, 283u, SettingItem::kEntryTextOrEmpty, kPortPage},
    {59, 305u, kChoice, kPortPage},
    {60, 306u, kChoice, kPortPage},
    {61, 307u, kChoice, kPortPage},
    {62, 308u, kChoice, kPortPage},
    {63, 309u, kChoice, kPortPage},
    {12, 144u, kChoice, kPortPage},
    {64, 185u, kChoice, kPortPage},
    {65, 140u, kChoice, kPortPage},
    {66, 141u, kChoice, kPortPage},
    {67, 310u, kChoice, kPortPage},
    {68, {310u, "Manual (×0.1ms)"}, kNumber, kPortPage},
    {10, 142u, kChoice, kPortPage},
    {11, 143u, kChoice, kPortPage},
};

constexpr ChoiceValueDef kPortModeChoices[] = {
    {0, 348u}, {1, 349u}, {2, "DI (PNP)"}, {3, "DI (NPN)"}, {4, "DO (PNP)"}, {5, "DO (NPN)"}};
constexpr ChoiceValueDef kVerificationChoices[] = {{0, 382u}, {1, 445u}, {2, 446u}};
// Every value from 10 up is a manual cycle time (setting 68).
constexpr ChoiceValueDef kCycleTimeChoices[] = {{0, "Auto"}, {10, "Manual", SettingChoiceItem::kFlagAndAbove}};

// Setting 67 shows how the flag works in GetSettingValueText: 0 reads "Auto", 37 reads "Manual"
// because 37 is at least 10, and 5 matches neither choice and reads "0x00000005".
constexpr ChoiceSetDef kChoices[] = {
    {59, kPortModeChoices},      {60, kVerificationChoices},    {61, kDisableEnableChoices},
    {62, kDisableEnableChoices}, {63, kDisableEnableChoices},   {12, kOffOnHoldChoices},
    {64, kOffOnChoices},         {65, kOffOnChoices},           {66, kAutoManualChoices},
    {67, kCycleTimeChoices},     {10, kInputFilterTimeChoices}, {11, kInputHoldTimeChoices},
};

// The lower limit 10 of setting 68 matches the value at which setting 67 turns to "Manual".
// Setting 50 is a text entry and is the one row with range kind 2; the others take the default 1.
constexpr SettingRange kRanges[] = {
    {54, 0, 16777215}, {55, 0, 65535}, {56, 0, 255}, {57, 0, 32}, {58, 0, 32}, {68, 10, 255}, {50, 0, 255, 2},
};

constexpr unsigned kUnitError = 319;

constexpr StatusItemDef kStatusRows[] = {
    {0x8000, 185u, kUnitError, 3, 23}, {0x4000, 140u, kUnitError, 3, 24}, {0x2000, 457u, kUnitError, 3, 11},
    {0x1000, 316u, kUnitError, 2, 25}, {0x0800, 458u, kUnitError, 2, 26}, {0x0400, 317u, kUnitError, 1, 27},
    {0x0200, 318u, kUnitError, 1, 28}, {0x0100, 441u, kUnitError, 1, 29}, {0x0080, 459u, kUnitError, 2, 30},
    {0x0040, 385u, 385u, 1, 33},
};

// Mask and error number pair up with kStatusRows row by row. The remedy of 0x0200 uses all four
// line slots and so has no closing 0; a reader of lineIds must also stop at the end of the array.
constexpr RemedyDef kRemedies[] = {
    {0x8000, {539}, 23},
    {0x4000, {540}, 24},
    {0x2000, {527}, 11},
    {0x1000, {550}, 25},
    {0x0800, {544, 545}, 26},
    {0x0400, {551}, 27},
    {0x0200, {546, 547, 548, 549}, 28},
    {0x0100, {552, 553}, 29},
    {0x0080, {541, 542, 543}, 30},
    {0x0040, {527}, 33},
};

// No catch-all rule: without a match the page applies its own port rule.
constexpr StatusLedRule kPortLedRules[] = {
    {kLedRedFastFlash, 0x2000},   {kLedRedSlowFlash, 0x8000},   {kLedRedSlowFlash, 0x4000},
    {kLedAmberFastFlash, 0x0080}, {kLedAmberSlowFlash, 0x0800}, {kLedAmberSlowFlash, 0x0200},
    {kLedGreenSlowFlash, 0x1000}, {kLedOff, 0x0040},
};

constexpr int kPortCount = 8;
constexpr int kPortStatusLed = 9;
constexpr int kPortSignalLed = 10;
// Same bit as the 0x0100 row of kStatusRows, but compared as a whole word in GetLedState.
constexpr uint16_t kSettingWaitingWord = 0x0100;

}  // namespace

int ILMUnitForUIDisplay::GetIconBitmapId(uint32_t /*code*/) const { return 180; }

int ILMUnitForUIDisplay::GetPictureBitmapId(uint32_t /*code*/) const { return 170; }

void ILMUnitForUIDisplay::GetSettingItems(std::vector<SettingItem>& items, int page) const {
    items.clear();
    AppendSettingItems(items, kItems, page);
}

void ILMUnitForUIDisplay::GetSettingChoices(std::vector<SettingChoiceItem>& choices) const {
    choices.clear();
    AppendChoices(choices, kChoices);
}

void ILMUnitForUIDisplay::GetSettingRanges(std::vector<SettingRange>& ranges) const {
    ranges.assign(std::begin(kRanges), std::end(kRanges));
}

// Two blocks of two rows of two ports, each port's status LED left of its signal LED.
void ILMUnitForUIDisplay::GetLedLayout(uint32_t /*code*/, std::vector<LedSpot>& spots) const {
    spots.clear();
    double statusX = 8.0;
    double signalX = 16.5;
    double y = 23.0;
    // Ports 0 and 1 have their status LEDs at (8.0, 23.0) and (29.5, 23.0), ports 2 and 3 at y
    // 28.5. The second block repeats this at y 75.95 and 81.45.
    for (int port = 0; port < kPortCount; ++port) {
        spots.emplace_back(kPortStatusLed, statusX, y, port);
        spots.emplace_back(kPortSignalLed, signalX, y, port);
        if (port % 2 == 0) {
            statusX += 21.5;
            signalX += 21.5;
        } else {
            statusX = 8.0;
            signalX = 16.5;
            y += 5.5;
        }
        // Has to follow the row step above, which leaves y at 34.0 after port 3; this replaces it
        // with the start of the second block. It also runs after port 7, where the loop ends and
        // the value is not used.
        if ((port + 1) % 4 == 0) y = 75.95;
    }
}

LedState ILMUnitForUIDisplay::GetLedState(int ledId, uint8_t index, uint16_t statusWord,
                                          const uint16_t* channelWords, uint8_t channelWordCount) const {
    const uint16_t portWord = ChannelWordAt(channelWords, channelWordCount, index);
    // The test is for equality, not for a set bit: a port word of 0x0100 flashes amber, while
    // 0x0180 leaves the signal LED to the page's rule.
    if (ledId == kPortSignalLed) return portWord == kSettingWaitingWord ? kLedAmberFastFlash : kLedPageRule;
    if (ledId != kPortStatusLed) return kLedPageRule;
    const uint16_t word = PointStatusWord(statusWord, channelWords, channelWordCount, index);
    return FindLedStateByMask(kPortLedRules, static_cast<uint8_t>(std::size(kPortLedRules)), word);
}

double ILMUnitForUIDisplay::GetExpectedPow(uint32_t /*code*/) const { return 100.0; }

// Both output supply limits are 0 because this unit kind gives a range for the unit supply alone.
ExpectedPowFactory ILMUnitForUIDisplay::GetExpectedPowFactory(uint32_t /*code*/) const { return {50, 70, 0, 0}; }

void ILMUnitForUIDisplay::GetSubPageIds(std::vector<int>& pages) const {
    pages = {kSubPageCurrentStatus, kSubPagePortSettings,   kSubPageIolinkForcedIo,
             kSubPageDeviceSettings, kSubPagePortErrorLog, kSubPageIsdu};
}

void ILMUnitForUIDisplay::GetStatusRemedyText(QString& text, uint16_t mask) const {
    text = FindRemedyText(kRemedies, mask);
}

void ILMUnitForUIDisplay::GetStatusItems(std::vector<StatusItem>& items) const {
    items.clear();
    AppendStatusItems(items, kStatusRows);
}
