/*
 * Checks the registry that maps a unit code to the display object answering for it. One table
 * lists the expected object type, bitmaps, current, power factors, tabs and switch counts for many
 * codes, and a single test puts each row to the registry's front methods. Other tests fix what
 * those methods do when no object exists: some clear their output, others leave it as it was, and
 * several write a warning. The rest cover two keys sharing one class, read-only rows, which need a
 * terminal, and plain forwarding.
 */
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "UnitsTestSupport.h"
#include "ui/units/AIOUnitForUIDisplay.h"
#include "ui/units/AIUnitForUIDisplay.h"
#include "ui/units/AOUnitForUIDisplay.h"
#include "ui/units/CUIDataCnv.h"
#include "ui/units/DI32UnitForUIDisplay.h"
#include "ui/units/DIOUnitForUIDisplay.h"
#include "ui/units/DIUnitForUIDisplay.h"
#include "ui/units/DO32UnitForUIDisplay.h"
#include "ui/units/DOUnitForUIDisplay.h"
#include "ui/units/ILMUnitForUIDisplay.h"
#include "ui/units/TerminalUnit_EtherCAT_ForUI.h"
#include "ui/units/TerminalUnit_EthernetIP_ForUI.h"
#include "ui/units/TerminalUnit_OPCUA_ForUI.h"
#include "ui/units/TerminalUnit_PROFINET_ForUI.h"
#include "ui/units/TerminalUnit_WebAPI_ForUI.h"
#include "ui/units/VIFUnitForUIDisplay.h"

namespace {

constexpr uint32_t kMissingCode = 0x80000000;  // family 4: no display object

struct FixedFigures {
    uint32_t code;
    // A type_index because type_info itself cannot be copied into a row.
    std::type_index object;
    int icon;
    int picture;
    double milliamperes;
    ExpectedPowFactory factory;
    // Compared as a vector, so the order of the page ids counts as well as their values.
    std::vector<int> tabs;
    SwitchCounts switches;
};

const std::vector<int> kTerminalTabs{0, 1};

// One class can answer differently by code: the EtherCAT rows 0x0700, 0x0702 and 0x0705 share
// their object and bitmaps, but 0x0700 alone has switches. A picture of 0 does not mean a missing
// object, as the rows 0x2C680200 and 0x6C040000 show. The DIO rows expect no tabs at all, the AIO
// row zero current but three tabs.
const FixedFigures kFigures[] = {
    {0xE0000000, typeid(TerminalUnitForUIDisplay), 0, 189, 100.0, {65, 80, 5, 15}, kTerminalTabs, {0, 0}},
    {0xE7010000, typeid(TerminalUnitForUIDisplay), 0, 189, 100.0, {65, 80, 5, 15}, kTerminalTabs, {0, 0}},
    {0x00001234, typeid(TerminalUnitForUIDisplay), 0, 189, 100.0, {65, 80, 5, 15}, kTerminalTabs, {0, 0}},
    {0x07001234, typeid(TerminalUnit_EtherCAT_ForUI), 178, 189, 100.0, {65, 80, 5, 15}, kTerminalTabs, {2, 1}},
    {0x07051234, typeid(TerminalUnit_EtherCAT_ForUI), 178, 189, 100.0, {65, 80, 5, 15}, kTerminalTabs, {0, 0}},
    {0x07021234, typeid(TerminalUnit_EtherCAT_ForUI), 178, 189, 100.0, {65, 80, 5, 15}, kTerminalTabs, {0, 0}},
    {0x07011234, typeid(TerminalUnit_EthernetIP_ForUI), 177, 207, 100.0, {65, 80, 5, 15}, kTerminalTabs, {2, 1}},
    {0x07061234, typeid(TerminalUnit_PROFINET_ForUI), 179, 215, 100.0, {65, 80, 5, 15}, kTerminalTabs, {2, 1}},
    {0x07071234, typeid(TerminalUnit_WebAPI_ForUI), 231, 230, 100.0, {65, 80, 5, 15}, kTerminalTabs, {2, 1}},
    {0x07081234, typeid(TerminalUnit_OPCUA_ForUI), 236, 235, 100.0, {65, 80, 5, 15}, kTerminalTabs, {2, 1}},
    {0x2B280101, typeid(DIUnitForUIDisplay), 173, 159, 110.0, {20, 40, 1, 5}, {0, 7, 8, 3}, {0, 0}},
    {0x2B080101, typeid(DIUnitForUIDisplay), 173, 161, 110.0, {25, 40, 1, 5}, {0, 7, 8, 3}, {0, 0}},
    {0x2B100001, typeid(DOUnitForUIDisplay), 173, 164, 20.0, {5, 15, 30, 45}, {0, 8, 3}, {0, 0}},
    {0x2B140001, typeid(DOUnitForUIDisplay), 173, 164, 20.0, {5, 15, 30, 45}, {0, 8, 3}, {0, 0}},
    {0x2C680200, typeid(DI32UnitForUIDisplay), 173, 0, 155.0, {25, 40, 1, 5}, {0, 10, 8, 3}, {0, 0}},
    {0x2D6C0400, typeid(DI32UnitForUIDisplay), 173, 209, 155.0, {25, 40, 1, 5}, {0, 10, 8, 3}, {0, 0}},
    {0x2D700004, typeid(DO32UnitForUIDisplay), 173, 212, 25.0, {25, 40, 1, 5}, {0, 8, 3}, {0, 0}},
    {0x2B180101, typeid(DIOUnitForUIDisplay), 173, 197, 0.0, {0, 0, 0, 0}, {}, {0, 0}},
    {0x2B1C0101, typeid(DIOUnitForUIDisplay), 173, 197, 0.0, {0, 0, 0, 0}, {}, {0, 0}},
    {0x51080400, typeid(AIUnitForUIDisplay), 172, 190, 70.0, {30, 45, 1, 5}, {0, 1, 2, 3}, {0, 0}},
    {0x52080800, typeid(AIUnitForUIDisplay), 172, 192, 70.0, {30, 45, 1, 5}, {0, 1, 2, 3}, {0, 0}},
    {0x51100004, typeid(AOUnitForUIDisplay), 172, 191, 25.0, {10, 25, 20, 35}, {0, 2, 3}, {0, 0}},
    {0x52100008, typeid(AOUnitForUIDisplay), 172, 193, 25.0, {10, 25, 20, 35}, {0, 2, 3}, {0, 0}},
    {0x51180202, typeid(AIOUnitForUIDisplay), 172, 194, 0.0, {0, 0, 0, 0}, {0, 2, 3}, {0, 0}},
    {0x6C000000, typeid(VIFUnitForUIDisplay), 171, 187, 15.0, {999, 999, 999, 999}, {0, 8, 3}, {0, 0}},
    {0x6D000000, typeid(VIFUnitForUIDisplay), 171, 187, 15.0, {999, 999, 999, 999}, {0, 8, 3}, {0, 0}},
    {0x6C800000, typeid(VIFUnitForUIDisplay), 171, 185, 15.0, {999, 999, 999, 999}, {0, 8, 3}, {0, 0}},
    {0x6C810000, typeid(VIFUnitForUIDisplay), 171, 186, 15.0, {999, 999, 999, 999}, {0, 8, 3}, {0, 0}},
    {0x6C040000, typeid(VIFUnitForUIDisplay), 171, 0, 15.0, {999, 999, 999, 999}, {0, 8, 3}, {0, 0}},
    {0xD3000000, typeid(ILMUnitForUIDisplay), 180, 170, 100.0, {50, 70, 0, 0}, {0, 9, 5, 11, 6, 4}, {0, 0}},
};

class CUIDataCnvTest : public UnitsTest {
protected:
    CUIDataCnv m_registry;
};

TEST_F(CUIDataCnvTest, EveryKindAnswersItsFixedFigures) {
    for (const FixedFigures& row : kFigures) {
        SCOPED_TRACE(testing::Message() << std::hex << row.code);
        const CUnitBaseClassForUIDisplay* display = m_registry.FindDisplay(row.code);
        // ASSERT, because the object is dereferenced next; a failure here also ends the test for
        // the remaining rows.
        ASSERT_NE(display, nullptr);
        // typeid on the dereferenced pointer gives the exact run-time class, so a derived terminal
        // does not pass for the plain TerminalUnitForUIDisplay.
        EXPECT_EQ(std::type_index(typeid(*display)), row.object);
        EXPECT_EQ(m_registry.GetIconBitmapId(row.code), row.icon);
        EXPECT_EQ(m_registry.GetPictureBitmapId(row.code), row.picture);
        EXPECT_EQ(m_registry.GetUnitExpectedPow(row.code), row.milliamperes);
        EXPECT_EQ(m_registry.GetUnitExpectedPowFactory(row.code), row.factory);
        // Starts with a page id that no row contains, which proves that the call replaces the
        // list. For the DIO rows it has to end up empty.
        std::vector<int> tabs{99};
        m_registry.GetSubPageIds(row.code, tabs);
        EXPECT_EQ(tabs, row.tabs);
        EXPECT_EQ(m_registry.GetSwitchCounts(row.code), row.switches);
    }
}

TEST_F(CUIDataCnvTest, TheTwoDigitalInputKeysHoldDistinctObjectsThatAnswerAlike) {
    const CUnitBaseClassForUIDisplay* m12 = m_registry.FindDisplay(0x2B080000);
    const CUnitBaseClassForUIDisplay* m8 = m_registry.FindDisplay(0x2B280000);
    ASSERT_NE(m12, nullptr);
    ASSERT_NE(m8, nullptr);
    EXPECT_NE(m12, m8);
    EXPECT_EQ(typeid(*m12), typeid(*m8));
    // The codes go straight to the objects, without a registry lookup, so both are also asked
    // about codes other than their own key. The answer must follow the code passed in, not the key
    // the object is stored under.
    for (uint32_t code : {0x2B080000u, 0x2B280000u, 0x2C0C0000u}) {
        EXPECT_EQ(m12->GetPictureBitmapId(code), m8->GetPictureBitmapId(code));
        EXPECT_EQ(m12->GetExpectedPowFactory(code), m8->GetExpectedPowFactory(code));
    }
    std::vector<SettingChoiceItem> fromM12;
    std::vector<SettingChoiceItem> fromM8;
    m12->GetSettingChoices(fromM12);
    m8->GetSettingChoices(fromM8);
    // Compares the number of choices, not their contents.
    EXPECT_EQ(fromM12.size(), fromM8.size());
}

TEST_F(CUIDataCnvTest, AMissingKeyGetsFixedAnswersAndTheLogLines) {
    EXPECT_EQ(m_registry.FindDisplay(kMissingCode), nullptr);
    EXPECT_EQ(m_registry.GetIconBitmapId(kMissingCode), 0);
    EXPECT_EQ(m_registry.GetPictureBitmapId(kMissingCode), 0);

    // Starts with one spot to show that the layout is cleared for a missing key, unlike the tab
    // list further down, which is kept.
    std::vector<LedSpot> spots{LedSpot(9, 1.0, 1.0, 0)};
    m_registry.GetLedLayout(kMissingCode, spots);
    EXPECT_TRUE(spots.empty());
    const uint16_t words[] = {0xFFFF, 0xFFFF};
    // The state stays 11 for every LED number tried, although all status bits passed in are set.
    for (int led = 0; led <= 12; ++led) EXPECT_EQ(m_registry.GetLedState(kMissingCode, led, 0, 0xFFFF, words, 2), 11);

    // A start value that cannot be mistaken for the expected 0.0; the lambda captures by
    // reference, so the result outlives the log capture.
    double milliamperes = -1.0;
    const std::string powLog = CapturedLog([&] { milliamperes = m_registry.GetUnitExpectedPow(kMissingCode); });
    EXPECT_EQ(milliamperes, 0.0);
    EXPECT_TRUE(IsWarningWithLine(powLog, "UI子局のマップが見つからなかった　(CUIDataCnv::GetUnitExpectedPow:", ")"))
        << powLog;

    // Filled with non-zero figures so that equality with a default-made value proves the result
    // was assigned.
    ExpectedPowFactory factory{1, 2, 3, 4};
    const std::string factoryLog =
        CapturedLog([&] { factory = m_registry.GetUnitExpectedPowFactory(kMissingCode); });
    EXPECT_EQ(factory, ExpectedPowFactory{});
    EXPECT_TRUE(IsWarningWithLine(
        factoryLog, "UI子局のマップが見つからなかった　(CUIDataCnv::GetUnitExpectedPowFactory:", ")"));

    std::vector<int> tabs{3, 4};
    const std::string tabsLog = CapturedLog([&] { m_registry.GetSubPageIds(kMissingCode, tabs); });
    // The caller's earlier pages survive, so a caller that reuses a list must clear it before
    // asking about a code that may have no object.
    EXPECT_EQ(tabs, (std::vector<int>{3, 4}));
    EXPECT_TRUE(IsWarningWithLine(tabsLog, "", " ユニットIDのマップが存在しない")) << tabsLog;

    EXPECT_EQ(m_registry.GetSwitchCounts(kMissingCode), SwitchCounts{});
}

TEST_F(CUIDataCnvTest, AMissingKeyLeavesListsEmptiesTextsAndLogs) {
    // Each list starts with one entry: a size still at 1 shows that the call neither cleared nor
    // extended it.
    std::vector<SettingItem> items{SettingItem(1, "kept", 1, 0, 0)};
    std::vector<SettingChoiceItem> choices{SettingChoiceItem(1, "kept", 0, 0, 255)};
    std::vector<SettingRange> ranges{SettingRange(1, 0, 1)};
    std::vector<StatusItem> active{StatusItem(1, "kept", "", 1, 1)};
    m_registry.GetSettingItems(kMissingCode, items, 0);
    m_registry.GetSettingChoices(kMissingCode, choices, ranges);
    m_registry.GetActiveStatusItems(kMissingCode, 0xFFFF, active);
    EXPECT_EQ(items.size(), 1u);
    EXPECT_EQ(choices.size(), 1u);
    EXPECT_EQ(ranges.size(), 1u);
    EXPECT_EQ(active.size(), 1u);

    // Text and flag start out opposite to the expected outcome, so a call that touched neither
    // would fail. Unlike the lists above, a text is emptied for a missing key.
    QString note = "earlier";
    bool hasNote = true;
    const std::string noteLog = CapturedLog([&] { hasNote = m_registry.GetSettingNote(kMissingCode, 72, note); });
    EXPECT_FALSE(hasNote);
    EXPECT_TRUE(note.isEmpty());
    EXPECT_TRUE(IsWarningWithLine(noteLog, "", " ユニットIDのマップが存在しない"));

    QString remedy = "earlier";
    const std::string remedyLog =
        CapturedLog([&] { EXPECT_TRUE(m_registry.GetStatusRemedyText(remedy, kMissingCode, 0x8000).isEmpty()); });
    EXPECT_TRUE(remedy.isEmpty());
    EXPECT_TRUE(IsWarningWithLine(remedyLog, "", " ユニットIDのマップが存在しない"));
}

TEST_F(CUIDataCnvTest, ReadOnlyRowsOfAnObjectThatIsNoTerminalAreAsForAMissingKey) {
    // The last two codes do have objects, a digital input and an ILM unit, as the table of figures
    // shows. Neither is a terminal, so they must give the same warning as the code with no object.
    for (uint32_t code : {kMissingCode, 0x2B080000u, 0xD3000000u}) {
        std::vector<NoWriteInfoItem> rows{NoWriteInfoItem(7, "kept", 0, "")};
        const std::string log = CapturedLog([&] { m_registry.GetNoWriteInfo(rows, code); });
        ASSERT_EQ(rows.size(), 1u);
        // The row put in beforehand is still there, so the list was not rebuilt with a single new
        // row.
        EXPECT_EQ(rows[0].itemId, 7u);
        EXPECT_TRUE(IsWarningWithLine(log, "UI子局のマップが見つからなかった　(CUIDataCnv::GetNoWriteInfo:", ")"))
            << log;
    }
}

TEST_F(CUIDataCnvTest, FrontsForwardToTheObjectOfTheKey) {
    std::vector<SettingItem> items;
    m_registry.GetSettingItems(0x2B180000, items, 1);
    // ASSERT, since the next line reads the first item.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].settingNo, 8);

    std::vector<SettingChoiceItem> choices;
    std::vector<SettingRange> ranges;
    // The ILM object fills both lists: choices for settings picked from a list, ranges for the
    // others.
    m_registry.GetSettingChoices(0xD3000000, choices, ranges);
    EXPECT_EQ(choices.size(), 35u);
    EXPECT_EQ(ranges.size(), 7u);

    std::vector<StatusItem> active;
    // The status word has a single bit set, so one active item is expected.
    m_registry.GetActiveStatusItems(0x07010000, 0x0400, active);
    ASSERT_EQ(active.size(), 1u);

    std::vector<NoWriteInfoItem> rows;
    // The counterpart to the test above: for a terminal code the rows are filled in.
    m_registry.GetNoWriteInfo(rows, 0x07011234);
    EXPECT_EQ(rows.size(), 2u);
}

}  // namespace
