/*
 * Checks the settings that the registry offers per unit code: the items of each page, the choices
 * and ranges for their values, the names shown for raw values, and the restart notes. Most tests
 * walk a table of expected rows and query a fresh list for each row. Choices and ranges come from
 * a single registry call, and the two fixture helpers each keep one half of its result. Setting
 * numbers tie the parts together, so the same number appears in the page, choice, range and note
 * tables.
 */
#include <algorithm>
#include <map>
#include <vector>

#include "UnitsTestSupport.h"
#include "ui/units/CUIDataCnv.h"
#include "ui/units/SettingValueText.h"

namespace {

using namespace sample;

// The items common to the terminals, except that kEtherCat adds 70 in the middle and so spells out
// its own list. This must be defined before kPages, whose initialiser reads it.
const std::vector<int> kGenericTerminalItems{31, 32, 33, 35, 36, 37, 38, 39, 41, 42, 43, 44, 45, 46, 47, 48};

// The first list is taken by value, so the shared terminal list is copied and stays unchanged when
// a kind's extra items are appended.
std::vector<int> Concat(std::vector<int> first, const std::vector<int>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// One page of one unit code. The numbers must match completely and in order, while labels are
// checked only for the numbers named in the map.
struct PageCase {
    uint32_t code;
    int page;
    std::vector<int> settingNos;
    std::map<int, const char*> labels;  // English labels of some of the items
};

// An empty number list is an expectation too: that page must have no items. The network terminals
// extend the common list differently: kProfinet goes from 49 straight to 76, while kOpcUa has 71
// to 73 as well and ends with 78 to 84.
const std::vector<PageCase> kPages = {
    {kDi, 0, {}, {}},
    {kDi, 1, {7}, {{7, "Power line error detection"}}},
    {kDi, 2, {3, 10, 11}, {{3, "Input Off_On cycle threshold(10x)"}, {10, "Input filter time"}}},
    {kDo, 1, {}, {}},
    {kDo, 2, {8, 9, 5, 12}, {{5, "Output Off_On cycle threshold(10x)"}}},
    {kDo32, 2, {8, 9, 5, 12}, {}},
    {kDi32, 1, {77}, {{77, "Power line error detection"}}},
    {kDi32, 2, {3, 10, 11}, {}},
    {kDio, 1, {8, 7}, {}},
    {kDio, 2, {9, 5, 12, 10, 11, 3}, {}},
    {kAi, 0, {14, 16}, {{14, "Averaging sampling count"}, {16, "Sampling period(ms)"}}},
    {kAi, 2, {7, 17, 18, 20, 19, 23, 24, 25, 26, 27, 69, 28}, {{18, "Input range"}}},
    {kAo, 0, {}, {}},
    {kAo, 2, {7, 13, 17, 18, 20, 19, 23, 24, 25, 26, 30, 69, 12, 29},
     {{13, "Power line error recovery behavior"}, {18, "Output range"}}},
    {kAio, 0, {}, {}},
    {kAio, 2, {7, 13, 17, 18, 14, 16, 20, 19, 25, 26, 23, 24, 27, 30, 28, 69, 29, 12},
     {{13, "Error recovery operation"}, {16, "Sampling period"}}},
    {kValve, 0, {}, {}},
    {kValve, 2, {8, 5, 12, 9}, {{5, "Output Off_On cycle threshold"}}},
    {kIolinkMaster, 0, {}, {}},
    {kIolinkMaster, 1, {}, {}},
    {kIolinkMaster, 2, {54, 55, 56, 57, 58, 50, 59, 60, 61, 62, 63, 12, 64, 65, 66, 67, 68, 10, 11},
     {{57, "Input size(byte)"}, {68, "Communication cycle timeManual (×0.1ms)"}}},
    {kGenericTerminal, 0, kGenericTerminalItems,
     {{36, "Maximum number of saved logs(saving)"}, {39, "Error log save(record) time/min"}}},
    {kEtherCat, 0, {31, 32, 33, 70, 35, 36, 37, 38, 39, 41, 42, 43, 44, 45, 46, 47, 48},
     {{70, "PDO Mapping Assignment Error Detection"}}},
    {kEthernetIp, 0, Concat(kGenericTerminalItems, {49, 71, 72, 73, 76, 74, 75}), {{71, "IP address"}}},
    {kWebApi, 0, Concat(kGenericTerminalItems, {49, 71, 72, 73, 76, 74, 75}), {}},
    {kProfinet, 0, Concat(kGenericTerminalItems, {49, 76, 74, 75}), {}},
    {kOpcUa, 0, Concat(kGenericTerminalItems, {49, 71, 72, 73, 76, 74, 75, 78, 79, 80, 81, 82, 83, 84}),
     {{84, "Password for OPCUA(3)"}}},
    {kOpcUa, 1, {}, {}},
    {kGenericTerminal, 2, {}, {}},
};

class SettingsTest : public UnitsTest {
protected:
    // The registry fills both lists in one call; the ranges are dropped here, and Ranges drops the
    // choices.
    std::vector<SettingChoiceItem> Choices(uint32_t code) const {
        std::vector<SettingChoiceItem> choices;
        std::vector<SettingRange> ranges;
        m_registry.GetSettingChoices(code, choices, ranges);
        return choices;
    }
    std::vector<SettingRange> Ranges(uint32_t code) const {
        std::vector<SettingChoiceItem> choices;
        std::vector<SettingRange> ranges;
        m_registry.GetSettingChoices(code, choices, ranges);
        return ranges;
    }

    CUIDataCnv m_registry;
};

TEST_F(SettingsTest, EachPageListsItsItemsInTableOrder) {
    for (const PageCase& row : kPages) {
        SCOPED_TRACE(testing::Message() << std::hex << row.code << " page " << row.page);
        // The stale entry has the right page, so the page check alone would not notice it. Number
        // 99 is in no expected list, so the final comparison fails unless the call replaces the
        // contents.
        std::vector<SettingItem> items{SettingItem(99, "stale", 1, 0, row.page)};
        m_registry.GetSettingItems(row.code, items, row.page);
        std::vector<int> settingNos;
        for (const SettingItem& item : items) {
            settingNos.push_back(item.settingNo);
            EXPECT_EQ(item.page, row.page);
            EXPECT_EQ(item.reserved, 0);
            const auto label = row.labels.find(item.settingNo);
            // The expected labels are stored as UTF-8 because some contain characters outside
            // ASCII, such as the multiplication sign in the label of 68.
            if (label != row.labels.end()) { EXPECT_EQ(item.label, QString::fromUtf8(label->second)); }
        }
        // Comparing whole vectors catches missing, extra, repeated and reordered items at once.
        EXPECT_EQ(settingNos, row.settingNos);
    }
}

TEST_F(SettingsTest, TerminalItemsCarryTheirConnectionRuleAndEntryKind) {
    for (uint32_t code : {kGenericTerminal, kEtherCat, kEthernetIp, kProfinet, kWebApi, kOpcUa}) {
        std::vector<SettingItem> items;
        m_registry.GetSettingItems(code, items, 0);
        for (const SettingItem& item : items) {
            SCOPED_TRACE(testing::Message() << std::hex << code << std::dec << " setting " << item.settingNo);
            // Setting 49 has class 3, numbers from 71 up have class 1 and the rest have class 4.
            // The item 70 of kEtherCat is therefore still expected to have class 4.
            const int expected = item.settingNo == 49 ? 3 : (item.settingNo >= 71 ? 1 : 4);
            EXPECT_EQ(item.itemClass, expected);
            if (item.settingNo == 49) { EXPECT_EQ(item.entryKind, 6); }
            // These checks apply only where a kind has the item: kProfinet has 74 but neither 71
            // nor 78, and 84 occurs for kOpcUa alone.
            if (item.settingNo == 71 || item.settingNo == 78) { EXPECT_EQ(item.entryKind, 4); }
            if (item.settingNo == 74 || item.settingNo == 84) { EXPECT_EQ(item.entryKind, 5); }
        }
    }
}

TEST_F(SettingsTest, ChoiceListsHaveTheirSizes) {
    // The last two codes are given as plain numbers. 0x07050000 is expected to have as many
    // choices as kEtherCat, and 0xE0000000 as many as the generic terminal.
    const std::vector<std::pair<uint32_t, size_t>> counts{
        {kGenericTerminal, 22}, {kEtherCat, 24}, {kEthernetIp, 27}, {kProfinet, 25}, {kWebApi, 25},
        {kOpcUa, 25},           {kDi, 11},       {kDo, 7},          {kDio, 18},      {kDi32, 104},
        {kDo32, 7},             {kAi, 36},       {kAo, 31},         {kAio, 40},      {kValve, 7},
        {kIolinkMaster, 35},    {0x07050000, 24}, {0xE0000000, 22}};
    for (const auto& [code, count] : counts) {
        EXPECT_EQ(Choices(code).size(), count) << std::hex << code;
    }
}

TEST_F(SettingsTest, OutputUnitsOfferNoSignedMagnitudeDAndOnlyUnipolarRanges) {
    // Values are collected in list order, so the comparisons below check the order as well as the
    // selection.
    std::vector<int> formats;
    std::vector<int> ranges;
    for (const SettingChoiceItem& choice : Choices(kAo)) {
        if (choice.settingNo == 17) formats.push_back(choice.value);
        if (choice.settingNo == 18) ranges.push_back(choice.value);
    }
    // Format 5 is left out between 4 and 6. Range 10, which kAi offers as -20 to +20 mA, is
    // likewise missing from the output ranges.
    EXPECT_EQ(formats, (std::vector<int>{0, 1, 2, 3, 4, 6, 7}));
    EXPECT_EQ(ranges, (std::vector<int>{2, 3, 4, 11, 12}));
}

TEST_F(SettingsTest, ChoicesNameTheirValuesInOrder) {
    const std::vector<SettingChoiceItem> ethernetIp = Choices(kEthernetIp);
    EXPECT_EQ(ethernetIp[6].settingNo, 70);  // after the two choices each of 31, 32 and 33
    EXPECT_EQ(ethernetIp.back().text, "No authentication");
    EXPECT_EQ(ethernetIp.back().value, 2);
    const std::vector<SettingChoiceItem> input = Choices(kAi);
    // The search needs both the setting number and the value, since values repeat between
    // settings: value 1 occurs for 17 and for 12 below.
    const auto range = std::find_if(input.begin(), input.end(),
                                    [](const SettingChoiceItem& c) { return c.settingNo == 18 && c.value == 10; });
    // The iterator is dereferenced next, so the test has to stop here if the choice was not found.
    ASSERT_NE(range, input.end());
    EXPECT_EQ(range->text, QString::fromUtf8("DC -20～+20 mA"));
    EXPECT_EQ(Choices(kDio)[0].text, "OFF");
    EXPECT_EQ(Choices(kDi)[0].text, "Disable");
    for (const SettingChoiceItem& choice : Choices(kAio)) {
        if (choice.settingNo == 17 && choice.value == 1) { EXPECT_EQ(choice.text, "16bit"); }
        if (choice.settingNo == 12 && choice.value == 1) { EXPECT_EQ(choice.text, "Custom"); }
    }
}

TEST_F(SettingsTest, AValueIsNamedByTheFirstFittingChoice) {
    struct NameCase {
        uint32_t code;
        int settingNo;
        int channel;
        uint32_t value;
        const char* name;
    };
    // A choice can cover more than one value: for setting 67, both 10 and 37 are "Manual", 0 is
    // "Auto", and 5 fits neither. A value without a choice is shown as eight upper-case hex
    // digits, so 12 becomes 0x0000000C. The channel counts too: for setting 11 of kDi32, value 0
    // has a name on channel 15 but not on channel 16. The last row checks that a value using all
    // 32 bits is still matched.
    const NameCase cases[] = {
        {kIolinkMaster, 67, 0, 37, "Manual"},   {kIolinkMaster, 67, 0, 10, "Manual"},
        {kIolinkMaster, 67, 0, 0, "Auto"},      {kIolinkMaster, 67, 0, 5, "0x00000005"},
        {kEthernetIp, 35, 0, 5, "Save? : Yes"}, {kEthernetIp, 35, 0, 0, "Save? : No"},
        {kDi32, 11, 15, 0, "1ms"},              {kDi32, 11, 16, 0, "0x00000000"},
        {kDi32, 11, 16, 3, "200ms"},            {kDo, 12, 0, 12, "0x0000000C"},
        {kEthernetIp, 38, 0, 0xFFFFFFFF, "Per minute"},
    };
    for (const NameCase& row : cases) {
        EXPECT_EQ(GetSettingValueText(Choices(row.code), row.settingNo, row.channel, row.value),
                  QString::fromUtf8(row.name))
            << std::hex << row.code << std::dec << " setting " << row.settingNo << " value " << row.value;
    }
}

TEST_F(SettingsTest, RangesInTableOrder) {
    const std::vector<SettingRange> dio = Ranges(kDio);
    // The size is asserted first because the lines below index into the list. Setting 5 comes
    // before 3, so the order is that of the table, not of the numbers.
    ASSERT_EQ(dio.size(), 2u);
    EXPECT_EQ(dio[0].settingNo, 5);
    // 16777215 is 2^24 - 1, the largest number that fits in 24 bits.
    EXPECT_EQ(dio[0].max, 16777215);
    EXPECT_EQ(dio[1].settingNo, 3);
    EXPECT_EQ(dio[1].min, 0);

    const std::vector<SettingRange> master = Ranges(kIolinkMaster);
    ASSERT_EQ(master.size(), 7u);
    EXPECT_EQ(master[5].settingNo, 68);
    // These limits agree with the value names above: 10 and 37 lie within 10 to 255 and read
    // "Manual", while 5 lies below and gets no name.
    EXPECT_EQ(master[5].min, 10);
    EXPECT_EQ(master[5].max, 255);
    // Setting 50 comes last and is the only one of the seven with range kind 2; the loop below
    // confirms kind 1 for the other six.
    EXPECT_EQ(master[6].settingNo, 50);
    EXPECT_EQ(master[6].rangeKind, 2);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(master[i].rangeKind, 1);

    const std::vector<SettingRange> terminal = Ranges(kOpcUa);
    ASSERT_EQ(terminal.size(), 5u);
    EXPECT_EQ(terminal[3].settingNo, 47);
    EXPECT_EQ(terminal[3].max, 17);
    EXPECT_EQ(Ranges(kAi).front().min, 1);
}

TEST_F(SettingsTest, RestartNotesOfTheNetworkTerminals) {
    // Settings 71 to 73 are expected with the longer note that includes the rotary switch step,
    // and 78 with the shorter one.
    const QString threeLines = QString::fromUtf8(
        "Perform the followings to reflect the settings.\r\n・Set the rotary switch to 0x00.\r\n・Restart KS.");
    const QString twoLines = QString::fromUtf8("Perform the followings to reflect the settings.\r\n・Restart KS.");
    struct NoteCase {
        uint32_t code;
        int settingNo;
        bool hasNote;
        QString note;
    };
    // The same number can differ by kind: 78 has a note on kOpcUa but none on kEthernetIp, and 72
    // has none on kAi.
    const NoteCase cases[] = {
        {kOpcUa, 72, true, threeLines},       {kOpcUa, 78, true, twoLines},      {kOpcUa, 74, false, "untouched"},
        {kEthernetIp, 71, true, threeLines},  {kWebApi, 73, true, threeLines},   {kEthernetIp, 78, false, "untouched"},
        {kAi, 72, false, "untouched"},
    };
    for (const NoteCase& row : cases) {
        // Where no note is expected, the string starts with a marker that must survive, because a
        // false result has to leave the caller's text alone. Otherwise it starts empty, so the
        // text can only come from the call.
        QString note = row.hasNote ? QString() : QStringLiteral("untouched");
        EXPECT_EQ(m_registry.GetSettingNote(row.code, row.settingNo, note), row.hasNote)
            << std::hex << row.code << std::dec << " setting " << row.settingNo;
        EXPECT_EQ(note, row.note);
    }
}

TEST_F(SettingsTest, GenericEtherCatAndProfinetTerminalsHaveNoNotes) {
    for (uint32_t code : {kGenericTerminal, kEtherCat, kProfinet}) {
        // The loop runs to 84, the highest setting number in kPages, so it also tries numbers that
        // these terminals do not have.
        for (int settingNo = 1; settingNo <= 84; ++settingNo) {
            QString note = "untouched";
            EXPECT_FALSE(m_registry.GetSettingNote(code, settingNo, note)) << std::hex << code;
            EXPECT_EQ(note, "untouched");
        }
    }
}

}  // namespace
