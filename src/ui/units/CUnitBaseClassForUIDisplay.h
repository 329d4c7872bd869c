#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "ui/units/DisplayTableRows.h"
#include "ui/units/ExpectedPowFactory.h"
#include "ui/units/LedSpot.h"
#include "ui/units/LedState.h"
#include "ui/units/SettingChoiceItem.h"
#include "ui/units/SettingItem.h"
#include "ui/units/SettingRange.h"
#include "ui/units/StatusItem.h"
#include "ui/units/StatusLedRule.h"
#include "ui/units/SubPageId.h"

// The stateless presentation of one unit kind: which icon and picture to draw, where its LEDs sit
// and which state each is in, its settings with their choices and limits, its status bits with
// their texts and remedies, its expected current and its sub-window's tabs. Every list operation
// empties its list first.
class CUnitBaseClassForUIDisplay {
public:
    virtual ~CUnitBaseClassForUIDisplay() = default;

    virtual int GetIconBitmapId(uint32_t code) const = 0;
    virtual int GetPictureBitmapId(uint32_t code) const = 0;
    // The items of one settings page (SettingItem::kUnitPage, kConnectorPage, kChannelPage).
    virtual void GetSettingItems(std::vector<SettingItem>& items, int page) const = 0;
    virtual void GetSettingChoices(std::vector<SettingChoiceItem>& choices) const = 0;
    virtual void GetSettingRanges(std::vector<SettingRange>& ranges) const = 0;
    // The base draws one point LED per point of the unit's I/O size entry.
    virtual void GetLedLayout(uint32_t code, std::vector<LedSpot>& spots) const;
    // channelWords holds the unit's per-channel status words, the last one the OR of the others;
    // a word outside the array reads as 0, so a unit without words is judged by its status word.
    virtual LedState GetLedState(int ledId, uint8_t index, uint16_t statusWord, const uint16_t* channelWords,
                                 uint8_t channelWordCount) const;
    virtual double GetExpectedPow(uint32_t code) const = 0;
    virtual ExpectedPowFactory GetExpectedPowFactory(uint32_t code) const = 0;
    virtual void GetSubPageIds(std::vector<int>& pages) const;
    // True, with the note appended, when changing the setting needs a further action of the user.
    virtual bool GetSettingNote(int settingNo, QString& note) const;
    // The remedy of exactly the one status bit mask; empty when the kind has none.
    virtual void GetStatusRemedyText(QString& text, uint16_t mask) const = 0;
    virtual void GetStatusItems(std::vector<StatusItem>& items) const = 0;
    // Copies the kind's point-LED rules into rules, never more than byteSize bytes; the count copied.
    virtual int GetStatusLedTable(StatusLedRule* rules, int byteSize) const;

    // The items, in table order, whose mask shares a bit with statusWord.
    void GetNamedStatusItems(uint16_t statusWord, std::vector<StatusItem>& active) const;
    // The named items, then one "Unknown error" item for each bit of statusWord that no item of
    // the kind names.
    void GetActiveStatusItems(uint16_t statusWord, std::vector<StatusItem>& active) const;
    // The item of a status bit that the kind's table does not name.
    static StatusItem MakeUnknownStatusItem(uint16_t mask);

    // The state of the first of count rules whose mask bits are all set in word; 11 when none is.
    static LedState FindLedStateByMask(const StatusLedRule* rules, uint8_t count, uint16_t word);

    static constexpr unsigned kUnknownErrorText = 940;
    static constexpr int32_t kUnknownErrorLevel = 1;

protected:
    // The word at position of the channel words, 0 outside the array.
    static uint16_t ChannelWordAt(const uint16_t* channelWords, uint8_t channelWordCount, int position);
    // The unit-wide status bits that the last (combined) channel word does not also carry, plus the
    // bits of the word at index.
    static uint16_t PointStatusWord(uint16_t statusWord, const uint16_t* channelWords, uint8_t channelWordCount,
                                    int index);

    static void AppendSettingItems(std::vector<SettingItem>& items, std::span<const SettingItemDef> table,
                                   int page);
    static void AppendChoices(std::vector<SettingChoiceItem>& choices, std::span<const ChoiceSetDef> table);
    static void AppendChoices(std::vector<SettingChoiceItem>& choices, int32_t settingNo,
                              std::span<const ChoiceValueDef> values, uint8_t channel = 255);
    static void AppendStatusItems(std::vector<StatusItem>& items, std::span<const StatusItemDef> table);
    static StatusItem MakeStatusItem(const StatusItemDef& def);
    static int CopyStatusLedRules(std::span<const StatusLedRule> table, StatusLedRule* rules, int byteSize);
    // The text of the first row whose mask equals mask (all 16 bits); empty when none does.
    static QString FindRemedyText(std::span<const RemedyDef> table, uint16_t mask);
    // The string-table texts of ids joined with CR LF.
    static QString JoinTextLines(std::span<const unsigned> ids);
};
