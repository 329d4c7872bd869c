/*
 * Supplies the display data of the terminal units and the building blocks for variants of them.
 * The plain queries cover the generic case, while the static list builders take switches and extra
 * tables, so a caller can add PDO detection, IP address, web access or authentication entries
 * without copying the generic tables. Status bits drive three things from one word: the status
 * list, the remedy text and the LEDs. Their masks must therefore agree across the status rows, the
 * remedy rows, the LED rules and the single-bit constants.
 */
#include "ui/units/TerminalUnitForUIDisplay.h"

#include <iterator>

namespace {

constexpr int32_t kChoice = SettingItem::kEntryChoice;
constexpr int32_t kNumber = SettingItem::kEntryNumber;
constexpr int32_t kUnitPage = SettingItem::kUnitPage;
constexpr int32_t kUsbOnly = SettingItem::kUsbOnly;
constexpr int32_t kPdoDetectionSetting = 70;
constexpr int32_t kByteOrderSetting = 33;

// The position of setting 33 matters: ListTerminalItems inserts the PDO detection entry straight
// after it. The five numeric entries 36, 39, 45, 47 and 48 have their limits in kRanges.
constexpr SettingItemDef kGenericItems[] = {
    {31, 165u, kChoice, kUnitPage},
    {32, 460u, kChoice, kUnitPage},
    {33, 166u, kChoice, kUnitPage},
    {35, 330u, kChoice, kUnitPage},
    {36, {168u, 474u}, kNumber, kUnitPage},
    {37, 169u, kChoice, kUnitPage},
    {38, 331u, kChoice, kUnitPage},
    {39, {170u, 473u}, kNumber, kUnitPage},
    {41, 172u, kChoice, kUnitPage},
    {42, 173u, kChoice, kUnitPage},
    {43, 174u, kChoice, kUnitPage},
    {44, 175u, kChoice, kUnitPage},
    {45, 453u, kNumber, kUnitPage},
    {46, 452u, kChoice, kUnitPage},
    {47, 454u, kNumber, kUnitPage},
    {48, 455u, kNumber, kUnitPage},
};

constexpr SettingItemDef kPdoDetectionItem[] = {{kPdoDetectionSetting, 487u, kChoice, kUnitPage}};

// The item class 3 is neither the USB-only nor the network-only rule, so this entry is not tied to
// one kind of connection.
constexpr SettingItemDef kPowerOnTimeItems[] = {{49, 489u, SettingItem::kEntryPlainNumber, kUnitPage, 3}};

// GetRestartNote tests for the numbers 71 to 73 directly, so renumbering these entries means
// changing that range too.
constexpr SettingItemDef kIpAddressItems[] = {
    {71, 490u, SettingItem::kEntryIpv4, kUnitPage, kUsbOnly},
    {72, 493u, SettingItem::kEntryIpv4, kUnitPage, kUsbOnly},
    {73, 494u, SettingItem::kEntryIpv4, kUnitPage, kUsbOnly},
};

constexpr SettingItemDef kWebAccessItems[] = {
    {76, 495u, kChoice, kUnitPage, kUsbOnly},
    {74, 499u, SettingItem::kEntryText, kUnitPage, kUsbOnly},
    {75, 500u, SettingItem::kEntryText, kUnitPage, kUsbOnly},
};

constexpr ChoiceValueDef kByteOrderChoices[] = {{0, 332u}, {1, 333u}};
// The flag makes the second choice cover all higher values: a stored 7 for setting 35 still reads
// as text 335 instead of a hexadecimal number. Setting 38 works the same way with kLogTimeChoices.
constexpr ChoiceValueDef kSaveLogChoices[] = {{0, 334u}, {1, 335u, SettingChoiceItem::kFlagAndAbove}};
constexpr ChoiceValueDef kLogMethodChoices[] = {{0, 336u}, {1, 337u}};
constexpr ChoiceValueDef kLogTimeChoices[] = {{0, 338u}, {1, 339u, SettingChoiceItem::kFlagAndAbove}};
constexpr ChoiceValueDef kAuthenticationChoices[] = {{0, 497u}, {1, 498u}, {2, 496u}};

// The choice sets are split after the byte order so that ListTerminalChoices can put the PDO
// detection choices between the halves, in the same place as the entry has in the item list.
constexpr ChoiceSetDef kChoicesToByteOrder[] = {
    {31, kOffOnChoices},
    {32, kOffOnChoices},
    {kByteOrderSetting, kByteOrderChoices},
};

constexpr ChoiceSetDef kChoicesAfterByteOrder[] = {
    {35, kSaveLogChoices}, {37, kLogMethodChoices}, {38, kLogTimeChoices}, {40, kOffOnChoices},
    {41, kOffOnChoices},   {42, kOffOnChoices},     {43, kOffOnChoices},   {44, kOffOnChoices},
};

constexpr SettingRange kRanges[] = {{36, 1, 255}, {39, 1, 60}, {45, 0, 255}, {47, 0, 17}, {48, 0, 255}};

// No row of kFieldbusStatusRows uses this bit, so the placeholder cannot be taken for a real error
// by its mask.
constexpr uint16_t kNoTextBit = 0x0200;

// Rows run from the highest bit down, with no row for 0x0200 and 0x0020. The categories are empty
// here; GetStatusItems fills one in for its own list.
constexpr StatusItemDef kFieldbusStatusRows[] = {
    {0x8000, 196u, {}, 3, 11},
    {0x4000, 197u, {}, 2, 12},
    {0x2000, 167u, {}, 2, 13},
    {0x1000, 199u, {}, 2, 14},
    {0x0800, 200u, {}, 1, 15},
    {0x0400, 201u, {}, 3, 16},
    {0x0100, 202u, {}, 3, 17},
    {0x0080, 203u, {}, 1, 18},
    {0x0040, 440u, {}, 1, 20},
    {0x0010, 206u, {}, 1, 22},
    {0x0008, 464u, {}, 3, 31},
};

constexpr StatusItemDef kPlaceholderStatusRow = {kNoTextBit, {}, {}, 0, 41};

// Error 0x0800 has a status row but no remedy row. The other masks and error numbers match
// kFieldbusStatusRows.
constexpr RemedyDef kRemedies[] = {
    {0x8000, {512}, 11},
    {0x4000, {513}, 12},
    {0x2000, {517, 518, 519}, 13},
    {0x1000, {515}, 14},
    {0x0400, {521}, 16},
    {0x0100, {522}, 17},
    {0x0080, {523, 524}, 18},
    {0x0040, {514}, 20},
    {0x0010, {526}, 22},
    {0x0008, {525}, 31},
};

// A status word of 0 matches just the closing mask-0 row, which lights the module LED green. That
// row fits any word, so rules for particular bits belong before it.
constexpr StatusLedRule kGenericModuleLedRules[] = {
    {kLedRedFastFlash, 0x0080},   {kLedRedSlowFlash, 0x8000},       {kLedRedSlowFlash, 0x0008},
    {kLedRedFastInSlowFlash, 0x4000}, {kLedAmberFastFlash, 0x2000}, {kLedGreenFastFlash, 0x0040},
    {kLedGreenSlowFlash, 0x1000}, {kLedGreenLit, 0},
};

constexpr uint16_t kUnitPowerBit = 0x0400;
constexpr uint16_t kOutputPowerBit = 0x0100;
constexpr uint16_t kConcurrentAccessBit = 0x0010;

constexpr int kUnitPowerLed = 5;
constexpr int kOutputPowerLed = 6;
constexpr int kModuleLed = 7;
constexpr int kAccessLed = 8;

}  // namespace

int TerminalUnitForUIDisplay::GetIconBitmapId(uint32_t code) const {
    // The upper 16 bits alone choose the icon, so 0x07030012 gives 176 like 0x07030000. An
    // unlisted family gives 0.
    switch (code & 0xFFFF0000u) {
        case 0x07010000u:
            return 177;
        case 0x07020000u:
        case 0x07030000u:
        case 0x07050000u:
            return 176;
        case 0x07040000u:
            return 175;
        case 0x07060000u:
            return 179;
        case 0x07070000u:
            return 231;
        default:
            return 0;
    }
}

int TerminalUnitForUIDisplay::GetPictureBitmapId(uint32_t /*code*/) const { return 189; }

void TerminalUnitForUIDisplay::GetSettingItems(std::vector<SettingItem>& items, int page) const {
    ListTerminalItems(items, page, false, {});
}

void TerminalUnitForUIDisplay::GetSettingChoices(std::vector<SettingChoiceItem>& choices) const {
    ListTerminalChoices(choices, false, false);
}

void TerminalUnitForUIDisplay::GetSettingRanges(std::vector<SettingRange>& ranges) const {
    ranges.assign(std::begin(kRanges), std::end(kRanges));
}

void TerminalUnitForUIDisplay::GetLedLayout(uint32_t /*code*/, std::vector<LedSpot>& spots) const {
    spots.clear();
    // The row number also yields the LED id: rows 0 to 2 are LEDs 3 to 5 at x 7.15, and rows 3 to
    // 5 are LEDs 6 to 8 at x 19.15. LED 7 is row 4 and lies at (19.15, 20.0).
    for (int row = 0; row < 6; ++row) {
        const double x = row < 3 ? 7.15 : 19.15;
        spots.emplace_back(3 + row, x, 15.0 + 5.0 * (row % 3), 0);
    }
}

LedState TerminalUnitForUIDisplay::GetLedState(int ledId, uint8_t /*index*/, uint16_t statusWord,
                                               const uint16_t* /*channelWords*/,
                                               uint8_t /*channelWordCount*/) const {
    switch (ledId) {
        case kUnitPowerLed:
            return (statusWord & kUnitPowerBit) != 0 ? kLedRedFastFlash : kLedGreenLit;
        case kOutputPowerLed:
            return (statusWord & kOutputPowerBit) != 0 ? kLedRedFastFlash : kLedGreenLit;
        case kModuleLed:
            return GetModuleLedState(statusWord);
        case kAccessLed:
            // A clear bit does not mean the LED is off: the page then applies its own rule for
            // this LED.
            return (statusWord & kConcurrentAccessBit) != 0 ? kLedRedSlowFlash : kLedPageRule;
        default:
            // LEDs 3 and 4 of the layout end up here and are drawn unlit.
            return kLedOff;
    }
}

double TerminalUnitForUIDisplay::GetExpectedPow(uint32_t /*code*/) const { return 100.0; }

ExpectedPowFactory TerminalUnitForUIDisplay::GetExpectedPowFactory(uint32_t /*code*/) const {
    return {65, 80, 5, 15};
}

void TerminalUnitForUIDisplay::GetSubPageIds(std::vector<int>& pages) const {
    pages = {kSubPageCurrentStatus, kSubPageUnitSettings};
}

void TerminalUnitForUIDisplay::GetStatusRemedyText(QString& text, uint16_t mask) const {
    text = FindRemedyText(kRemedies, mask);
}

// The fieldbus list with a placeholder row after 0x0400 and after 0x0040; only here does the
// industrial-network error carry a category.
void TerminalUnitForUIDisplay::GetStatusItems(std::vector<StatusItem>& items) const {
    items.clear();
    for (const StatusItemDef& row : kFieldbusStatusRows) {
        // The row is copied because the constant table also serves ListFieldbusStatusItems and
        // FieldbusStatusRows, which must keep the empty category.
        StatusItemDef def = row;
        if (def.mask == 0x0800) def.category = 200u;
        items.push_back(MakeStatusItem(def));
        // The two placeholders fill the gaps at 0x0200 and 0x0020 and bring the 11 rows to 13.
        // Counting from 0, row n then stands in the place of bit 15 - n: row 12 is 0x0008. Both
        // placeholders carry the mask 0x0200.
        if (def.mask == 0x0400 || def.mask == 0x0040) items.push_back(PlaceholderStatusItem());
    }
}

void TerminalUnitForUIDisplay::GetNoWriteInfo(std::vector<NoWriteInfoItem>& rows, uint32_t /*code*/) const {
    rows.clear();
    AppendSerialNumberRow(rows);
    // The pattern has twelve dots for the twelve hexadecimal digits of a MAC address: 00112233AABB
    // is shown as 00-11-22-33-AA-BB.
    rows.emplace_back(NoWriteInfoItem::kMacAddress, UnitTextRef::Text(284), 0xFFFFFFFFu,
                      QStringLiteral("..-..-..-..-..-.."));
}

LedState TerminalUnitForUIDisplay::GetModuleLedState(uint16_t statusWord) const {
    return FindLedStateByMask(kGenericModuleLedRules, static_cast<uint8_t>(std::size(kGenericModuleLedRules)),
                              statusWord);
}

void TerminalUnitForUIDisplay::ListTerminalItems(std::vector<SettingItem>& items, int page, bool withPdoDetection,
                                                 std::initializer_list<std::span<const SettingItemDef>> extraTables) {
    items.clear();
    // Entries are appended one at a time, each as a span of length 1, because the PDO detection
    // entry has to go in the middle of the list. The page filter applies to it as well.
    for (const SettingItemDef& def : kGenericItems) {
        AppendSettingItems(items, std::span(&def, 1), page);
        if (withPdoDetection && def.settingNo == kByteOrderSetting) AppendSettingItems(items, kPdoDetectionItem, page);
    }
    // The extra tables follow the generic entries in the order the caller lists them.
    for (std::span<const SettingItemDef> table : extraTables) AppendSettingItems(items, table, page);
}

void TerminalUnitForUIDisplay::ListTerminalChoices(std::vector<SettingChoiceItem>& choices, bool withPdoDetection,
                                                   bool withAuthentication) {
    choices.clear();
    AppendChoices(choices, kChoicesToByteOrder);
    if (withPdoDetection) AppendChoices(choices, kPdoDetectionSetting, kOffOnChoices);
    AppendChoices(choices, kChoicesAfterByteOrder);
    // Setting 76 is the choice entry of kWebAccessItems, so a caller that lists that table also
    // needs this switch for its value names.
    if (withAuthentication) AppendChoices(choices, 76, kAuthenticationChoices);
}

// Gives the fieldbus rows as they stand, without the placeholders and the category that
// GetStatusItems adds.
void TerminalUnitForUIDisplay::ListFieldbusStatusItems(std::vector<StatusItem>& items) {
    items.clear();
    AppendStatusItems(items, kFieldbusStatusRows);
}

// Appends to note instead of replacing it, and leaves it untouched when the result is false.
// Setting 78 counts just when the caller passes withNtpServer.
bool TerminalUnitForUIDisplay::GetRestartNote(int settingNo, QString& note, bool withNtpServer) {
    std::vector<unsigned> lines;
    if (settingNo >= 71 && settingNo <= 73) {
        lines = {509, 510, 511};
    } else if (withNtpServer && settingNo == 78) {
        lines = {509, 511};
    } else {
        return false;
    }
    // The first line as "%s\r\n", the middle ones as "・%s\r\n", the last as "・%s".
    note += UnitTextRef::Text(lines.front()) + QStringLiteral("\r\n");
    // Starts at 1 because the heading line is already added. For setting 71 this gives texts 510
    // and 511 as bullets with a line break between them; for 78 it gives 511 alone, with no break
    // at the end.
    for (size_t i = 1; i < lines.size(); ++i) {
        note += QStringLiteral("・") + UnitTextRef::Text(lines[i]);
        if (i + 1 < lines.size()) note += QStringLiteral("\r\n");
    }
    return true;
}

void TerminalUnitForUIDisplay::AppendSerialNumberRow(std::vector<NoWriteInfoItem>& rows) {
    rows.emplace_back(NoWriteInfoItem::kSerialNumber, UnitTextRef::Text(283), 0xFFFFFFFFu, QString());
}

// The returned span views a constant table that lives as long as the program, so callers may keep
// it and pass it on as an extra table.
std::span<const SettingItemDef> TerminalUnitForUIDisplay::PowerOnTimeItems() { return kPowerOnTimeItems; }

std::span<const SettingItemDef> TerminalUnitForUIDisplay::IpAddressItems() { return kIpAddressItems; }

std::span<const SettingItemDef> TerminalUnitForUIDisplay::WebAccessItems() { return kWebAccessItems; }

std::span<const StatusItemDef> TerminalUnitForUIDisplay::FieldbusStatusRows() { return kFieldbusStatusRows; }

StatusItem TerminalUnitForUIDisplay::PlaceholderStatusItem() { return MakeStatusItem(kPlaceholderStatusRow); }
