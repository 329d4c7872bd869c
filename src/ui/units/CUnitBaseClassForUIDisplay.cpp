/*
 * Supplies the behaviour that unit kinds share, so that a kind mostly consists of constant tables.
 * A derived class passes its tables to the Append, Copy and Find helpers, which load the texts and
 * build the items. In the other direction, GetLedState and the two status item filters call back
 * into the kind's virtual methods for its rules and items, then apply them to a status word. No
 * state is kept between calls; lists and texts are built anew each time.
 */
#include "ui/units/CUnitBaseClassForUIDisplay.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <iterator>

#include "ui/units/StatusRemedyItem.h"
#include "ui/units/UnitIoSizeTable.h"

namespace {

constexpr uint32_t kPointGroupMask = 0x07000000u;
constexpr uint32_t kSixteenPointGroup = 0x04000000u;
// Capacity of the rule buffer in GetLedState. CopyStatusLedRules drops the rows of a longer table
// from its end, so this has to grow with the longest table.
constexpr int kMaxStatusLedRules = 11;

// Two blocks of two rows of four, the blocks far apart on the picture.
void AppendSixteenPointGrid(std::vector<LedSpot>& spots, int pointCount) {
    // The x positions of a row are 8, 16.5, 29.5 and 38, the wider step separating the two pairs.
    // Rows lie at y 23 and 28.5, then at 75.9 and 81.4. pointCount must not exceed 16, since point
    // 16 would fall on point 8 again.
    double x = 8.0;
    double y = 23.0;
    for (int point = 0; point < pointCount; ++point) {
        spots.emplace_back(LedSpot::kPointLed, x, y, point);
        const int n = point + 1;
        if (n % 4 == 0) {
            y += 5.5;
            x = 8.0;
        } else {
            x += (n % 2 != 0) ? 8.5 : 13.0;
        }
        // Has to follow the row step above, whose y of 34 after point 7 it replaces with the top
        // of the second block.
        if (n % 8 == 0) y = 75.9;
    }
}

// rowWidth must not be 0, as it is a divisor. Rows of four use x 8, 17.5, 28.5 and 38, rows of two
// use 8 and 28.5, and each row lies 21.3 below the last: 12, 33.3, 54.6 and so on.
void AppendRowGrid(std::vector<LedSpot>& spots, int pointCount, int rowWidth) {
    double x = 8.0;
    double y = 12.0;
    for (int point = 0; point < pointCount; ++point) {
        spots.emplace_back(LedSpot::kPointLed, x, y, point);
        const int n = point + 1;
        if (n % rowWidth == 0) {
            y += 21.3;
            x = 8.0;
        } else if (rowWidth == 4) {
            x += (n % 2 != 0) ? 9.5 : 11.0;
        } else {
            x += 20.5;
        }
    }
}

// Digital units with connector bits 23-21 at 0 have rows of four LEDs.
int RowWidthOf(uint32_t code) {
    // The top three bits must be 001. So 0x28080000 gives rows of four, 0x28280000 has 1 in bits
    // 23-21 and gives two, and 0x50080000 is not digital and gives two.
    const bool digital = (code >> 29) == 1;
    const bool rowsOfFour = digital && ((code >> 21) & 7u) == 0;
    return rowsOfFour ? 4 : 2;
}

}  // namespace

void CUnitBaseClassForUIDisplay::GetLedLayout(uint32_t code, std::vector<LedSpot>& spots) const {
    spots.clear();
    const int pointCount = UnitIoSizeTable(code).totalPoints;
    if ((code & kPointGroupMask) == kSixteenPointGroup) {
        AppendSixteenPointGrid(spots, pointCount);
    } else {
        AppendRowGrid(spots, pointCount, RowWidthOf(code));
    }
}

LedState CUnitBaseClassForUIDisplay::GetLedState(int ledId, uint8_t index, uint16_t statusWord,
                                                 const uint16_t* channelWords, uint8_t channelWordCount) const {
    if (ledId != LedSpot::kPointLed) return kLedPageRule;
    std::array<StatusLedRule, kMaxStatusLedRules> rules{};
    // The size is passed in bytes, not in rules. A kind that does not override the table returns
    // 0, and the search below then finds nothing.
    const int count = GetStatusLedTable(rules.data(), static_cast<int>(sizeof(rules)));
    const uint16_t word = PointStatusWord(statusWord, channelWords, channelWordCount, index);
    return FindLedStateByMask(rules.data(), static_cast<uint8_t>(count), word);
}

void CUnitBaseClassForUIDisplay::GetSubPageIds(std::vector<int>& pages) const { pages.clear(); }

bool CUnitBaseClassForUIDisplay::GetSettingNote(int /*settingNo*/, QString& /*note*/) const { return false; }

int CUnitBaseClassForUIDisplay::GetStatusLedTable(StatusLedRule* /*rules*/, int /*byteSize*/) const { return 0; }

void CUnitBaseClassForUIDisplay::GetNamedStatusItems(uint16_t statusWord, std::vector<StatusItem>& active) const {
    std::vector<StatusItem> items;
    GetStatusItems(items);
    active.clear();
    std::copy_if(items.begin(), items.end(), std::back_inserter(active),
                 [statusWord](const StatusItem& item) { return (item.mask & statusWord) != 0; });
}

void CUnitBaseClassForUIDisplay::GetActiveStatusItems(uint16_t statusWord, std::vector<StatusItem>& active) const {
    GetNamedStatusItems(statusWord, active);
    // A bit that no item names is still an error of the unit: it gets an item of its own, so that
    // every page that counts or lists items sees it.
    std::vector<StatusItem> items;
    GetStatusItems(items);
    uint16_t named = 0;
    for (const StatusItem& item : items) named = static_cast<uint16_t>(named | item.mask);
    // With items for 0xF100 and a status word of 0x8001, bit 0x0001 remains here and gets one
    // unknown item after the named one. Unknown items follow in rising bit order.
    const uint16_t unnamed = static_cast<uint16_t>(statusWord & ~named);
    for (int bit = 0; bit < 16; ++bit) {
        const auto mask = static_cast<uint16_t>(1u << bit);
        if ((unnamed & mask) != 0) active.push_back(MakeUnknownStatusItem(mask));
    }
}

StatusItem CUnitBaseClassForUIDisplay::MakeUnknownStatusItem(uint16_t mask) {
    // The mask is printed with four hex digits, such as 0x0001, so that several unknown items can
    // be told apart. The category stays empty and the error number is 0.
    return StatusItem(mask, UnitTextRef::Text(kUnknownErrorText) + QString::asprintf(" 0x%04X", mask),
                      QString(), kUnknownErrorLevel, 0);
}

// Table order is priority, because the first match returns. A rule with mask 0 would match every
// word and hide all rules after it.
LedState CUnitBaseClassForUIDisplay::FindLedStateByMask(const StatusLedRule* rules, uint8_t count, uint16_t word) {
    for (uint8_t i = 0; i < count; ++i) {
        if ((rules[i].mask & word) == rules[i].mask) return rules[i].ledState;
    }
    return kLedPageRule;
}

uint16_t CUnitBaseClassForUIDisplay::ChannelWordAt(const uint16_t* channelWords, uint8_t channelWordCount,
                                                   int position) {
    if (channelWords == nullptr || position < 0 || position >= channelWordCount) return 0;
    return channelWords[position];
}

uint16_t CUnitBaseClassForUIDisplay::PointStatusWord(uint16_t statusWord, const uint16_t* channelWords,
                                                     uint8_t channelWordCount, int index) {
    // With a status word of 0xC000 and channel words 0x4000, 0, 0x4000, the combined word removes
    // 0x4000. Index 0 puts it back and gives 0xC000, while index 1 gives 0x8000, so a fault of one
    // channel does not show on its neighbours. With no words the position is -1, which reads as 0
    // and leaves the status word whole.
    const uint16_t combined = ChannelWordAt(channelWords, channelWordCount, channelWordCount - 1);
    return static_cast<uint16_t>((statusWord & ~combined) | ChannelWordAt(channelWords, channelWordCount, index));
}

// Like the other Append helpers, this adds to the list without clearing it; the calling method has
// to do that first.
void CUnitBaseClassForUIDisplay::AppendSettingItems(std::vector<SettingItem>& items,
                                                    std::span<const SettingItemDef> table, int page) {
    for (const SettingItemDef& def : table) {
        if (def.page == page) items.emplace_back(def.settingNo, def.label.Load(), def.entryKind, 0, def.page, def.itemClass);
    }
}

void CUnitBaseClassForUIDisplay::AppendChoices(std::vector<SettingChoiceItem>& choices,
                                               std::span<const ChoiceSetDef> table) {
    for (const ChoiceSetDef& set : table) AppendChoices(choices, set.settingNo, set.values, set.channel);
}

void CUnitBaseClassForUIDisplay::AppendChoices(std::vector<SettingChoiceItem>& choices, int32_t settingNo,
                                               std::span<const ChoiceValueDef> values, uint8_t channel) {
    for (const ChoiceValueDef& value : values) {
        choices.emplace_back(settingNo, value.text.Load(), value.value, value.flag, channel);
    }
}

void CUnitBaseClassForUIDisplay::AppendStatusItems(std::vector<StatusItem>& items,
                                                   std::span<const StatusItemDef> table) {
    for (const StatusItemDef& def : table) items.push_back(MakeStatusItem(def));
}

StatusItem CUnitBaseClassForUIDisplay::MakeStatusItem(const StatusItemDef& def) {
    return StatusItem(def.mask, def.text.Load(), def.category.Load(), def.level, def.errorNumber);
}

int CUnitBaseClassForUIDisplay::CopyStatusLedRules(std::span<const StatusLedRule> table, StatusLedRule* rules,
                                                   int byteSize) {
    if (rules == nullptr || byteSize <= 0) return 0;
    // Rounds down to whole rules, so a partly fitting last rule is never written.
    const int room = byteSize / static_cast<int>(sizeof(StatusLedRule));
    const int count = std::min(room, static_cast<int>(table.size()));
    std::copy_n(table.begin(), count, rules);
    return count;
}

QString CUnitBaseClassForUIDisplay::FindRemedyText(std::span<const RemedyDef> table, uint16_t mask) {
    std::vector<StatusRemedyItem> remedies;
    for (const RemedyDef& def : table) {
        QString text = JoinTextLines(def.lineIds);
        if (def.endsWithLineBreak) text += QStringLiteral("\r\n");
        remedies.emplace_back(def.mask, text, def.errorNumber);
    }
    for (const StatusRemedyItem& remedy : remedies) {
        // Needs equality, not a shared bit: a mask with two status bits set finds no row made for
        // one of them.
        if (remedy.mask == mask) return remedy.text;
    }
    return {};
}

QString CUnitBaseClassForUIDisplay::JoinTextLines(std::span<const unsigned> ids) {
    QStringList lines;
    for (unsigned id : ids) {
        // An id of 0 stands for no line; skipping it avoids an empty line in the joined text.
        if (id != 0) lines << UnitTextRef::Text(id);
    }
    return lines.join(QStringLiteral("\r\n"));
}
