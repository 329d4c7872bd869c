/*
 * Checks what Qt's accessibility interface reports for two views of a station: the I/O list with
 * its display format box, and the strip of units. A test loads station lines through its fixture,
 * shows the view, then queries accessible nodes or waits for accessibility events. Expected values
 * come either from fixed strings or from the widget itself. The UI language is shared state that
 * several tests switch, so it has to be back at English when they finish.
 */
#include <QTest>
#include <algorithm>
#include <utility>
#include <vector>

#include "data/DataBlock.h"
#include "data/DataFreshness.h"
#include "ui/kit/CFakeClockScope.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/StationLines.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/pages/CIOList.h"
#include "ui/texts/CLanguage.h"
#include "IoMonitorFixture.h"
#include "PageStations.h"
#include "UnitConfigurationFixture.h"

namespace {

using namespace PageStations;
using Heard = CScreenReader::Heard;

constexpr int kEnglish = 0x0009;
// Row 0 belongs to the EtherCAT unit at the head of the loaded order, so the first input unit
// after it starts at row 1.
constexpr int kInputRow = 1;

// The I/O monitor's list as a screen reader reads it.
class IoMonitorReaderTest : public IoMonitorFixture {
protected:
    QString Values() { return CScreenReader::CellText(page->List(), kInputRow, CIOList::kValuesColumn); }
    QString ValueStates() { return CScreenReader::CellStates(page->List(), kInputRow, CIOList::kValuesColumn); }
};

TEST_F(IoMonitorReaderTest, TheUnitsRowsCellsAndHeadingsAsShown) {
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kInput8}), ProcessDataLine({}, {0x80})}));
    CIOList& list = ShowList();
    QAccessibleTableInterface* table = CScreenReader::Table(&list);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), list.GetItemCount());
    QStringList headings;
    // The expected headings are taken from the list itself, so this comparison holds in whatever
    // language the list is showing.
    for (int column = 0; column < list.GetColumnCount(); ++column) headings.append(list.GetColumnHeading(column));
    EXPECT_EQ(CScreenReader::Headings(&list), headings);
    EXPECT_EQ(CScreenReader::CellText(&list, kInputRow, 0), QStringLiteral("1"));
    EXPECT_EQ(CScreenReader::CellText(&list, kInputRow, 3), QStringLiteral("IN"));
    // The text names all eight bits whatever their values; which ones are on is told by the states
    // alone. Input byte 0x80 has just bit 7 set, hence "On: 7".
    EXPECT_EQ(Values(), QStringLiteral("0 1 2 3 4 5 6 7"));
    EXPECT_EQ(ValueStates(), QStringLiteral("On: 7"));
}

// The "Main function" column shows only icons: a reader hears the kind each one shows.
TEST_F(IoMonitorReaderTest, TheMainFunctionIconsReadTheirKindInEveryLanguage) {
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kInput8, kAnalogIn2, Iolink(2, 2)})}));
    CIOList& list = ShowList();
    constexpr int kIconColumn = 1;
    // English comes last so that the loop leaves the language holder at English.
    const struct {
        int language;
        std::vector<const char*> kinds;
    } cases[] = {
        {0x0011, {"EtherCAT", "デジタルI/O", "アナログ", "IO-Link"}},
        {0x0004, {"EtherCAT", "数字量I/O", "模拟量", "IO-Link"}},
        {kEnglish, {"EtherCAT", "Digital I/O", "Analog", "IO-Link"}},
    };
    for (const auto& c : cases) {
        GetLanguageHolder().SetUiLanguage(c.language);
        page->NotifyState(1, c.language);
        page->UpdateView();
        std::vector<QString> heard;
        for (int row = 0; row < list.GetItemCount(); ++row) {
            const QString kind = CScreenReader::CellText(&list, row, kIconColumn);
            // Rows without an icon text are skipped and neighbouring rows with the same kind count
            // once, so a unit may span several rows. Two adjacent units of one kind would merge
            // too, which is why the station's four units all differ in kind.
            if (!kind.isEmpty() && (heard.empty() || heard.back() != kind)) heard.push_back(kind);
        }
        std::vector<QString> expected;
        for (const char* kind : c.kinds) expected.push_back(QString::fromUtf8(kind));
        EXPECT_EQ(heard, expected) << c.language;
    }
}

// The display format box stands under no label: a reader hears it by the label bound to it (Qt
// answers a drop-down's name with its current text), then its value.
TEST_F(IoMonitorReaderTest, TheDisplayFormatBoxIsHeardWithWhatItChoosesAndItsValue) {
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kInput8}), ProcessDataLine({}, {0x80})}));
    ShowList();
    // No UpdateView follows the language switch here, so the label has to change on NotifyState
    // alone. English is again the last language set.
    for (const auto& [language, label] : std::vector<std::pair<int, QString>>{
             {0x0011, QStringLiteral("表示形式")}, {0x0004, QStringLiteral("显示格式")}, {kEnglish, QStringLiteral("Display format")}}) {
        GetLanguageHolder().SetUiLanguage(language);
        page->NotifyState(1, language);
        QAccessibleInterface* box = CScreenReader::Node(page->ModeBox());
        const auto labels = box->relations(QAccessible::Label);
        // Stops the test before first() is called on an empty list.
        ASSERT_EQ(labels.size(), 1) << language;
        EXPECT_EQ(labels.first().first->text(QAccessible::Name), label);
        EXPECT_EQ(box->text(QAccessible::Value), page->ModeBox()->currentText());
    }
}

TEST_F(IoMonitorReaderTest, AChangedInputIsToldAndOldValuesAreSaidToBeNotCurrent) {
    // The fake clock is in place before the first load, so the age of the values depends on
    // Advance and not on how long the test runs.
    CFakeClockScope clock(5000);
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kInput8}), ProcessDataLine({}, {0x80})}));
    CIOList& list = ShowList();
    CScreenReader reader;
    list.viewport()->repaint();
    // Drops what was heard while the list was first shown and painted, so that the wait below is
    // met by the new input.
    reader.Forget();

    ASSERT_TRUE(Load({ProcessDataLine({}, {0xC0})}));
    page->UpdateView();
    // Going from 0x80 to 0xC0 turns bit 6 on beside bit 7. The cell's text stays "0 1 2 3 4 5 6
    // 7", so the change is announced as a new description, not as a new name.
    ASSERT_TRUE(reader.WaitToHear([](const Heard& heard) {
        return heard.type == QAccessible::DescriptionChanged && heard.row == kInputRow &&
               heard.column == CIOList::kValuesColumn;
    }));
    EXPECT_EQ(ValueStates(), QStringLiteral("On: 6 7"));

    // One millisecond past the limit with no new data: the last values are still read, but behind
    // "Not current".
    clock.Advance(DataFreshness::kStaleAfterMs + 1);
    page->UpdateView();
    EXPECT_EQ(ValueStates(), QStringLiteral("Not current; On: 6 7"));
}

// The station picture's units as a screen reader hears them.
class UnitStripReaderTest : public UnitConfigurationFixture {
protected:
    // The language test below ends on 0x0004, so English is restored here, even when an assertion
    // has ended a test early.
    void TearDown() override {
        GetLanguageHolder().SetUiLanguage(kEnglish);
        UnitConfigurationFixture::TearDown();
    }
    QAccessibleInterface* Strip() { return CScreenReader::Node(page->StripFocus()); }
};

TEST_F(UnitStripReaderTest, EachUnitIsAnItemWithItsNumberKindAndStates) {
    // Units 1 to 3 each get a different single condition and unit 0 gets none, so a description
    // attached to the wrong unit shows up.
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kInput8M8, kInput8M8, kInput8M8}), UnitStatusLine(2, 0x0001),
                      ForceLine(3, true, {0x01}, {0x01})}));
    Show();
    std::vector<uint8_t> changed(256, 0xA5);
    hub->SetUnitData(1, DataBlock(changed.data(), 256, kUnitSettings, 0, 0, 3));
    page->NotifyState(0, 1);
    page->UpdateView();
    QAccessibleInterface* strip = Strip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->role(), QAccessible::List);
    EXPECT_EQ(strip->text(QAccessible::Name), QStringLiteral("Units of the station"));
    ASSERT_EQ(strip->childCount(), 4);
    const std::vector<std::pair<QString, QString>> expected = {
        {QStringLiteral("Unit 0 KS-VMRHP00P"), QString()},
        {QStringLiteral("Unit 1 KS-VKGZS08K"), QStringLiteral("Changed, not sent")},
        {QStringLiteral("Unit 2 KS-VKGZS08K"), QStringLiteral("Error")},
        {QStringLiteral("Unit 3 KS-VKGZS08K"), QStringLiteral("Forced")},
    };
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        QAccessibleInterface* item = strip->child(index);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name), expected[index].first);
        EXPECT_EQ(item->text(QAccessible::Description), expected[index].second);
        // Looking the item up again must give the index it was fetched by.
        EXPECT_EQ(strip->indexOfChild(item), index);
    }
    // Valid indexes are 0 to 3; one past the end must give null.
    EXPECT_EQ(strip->child(4), nullptr);
}

TEST_F(UnitStripReaderTest, TheChosenUnitIsFocusedWhenTheKeysMoveAndNamedInEveryLanguage) {
    const std::vector<std::pair<int, QString>> languages = {
        {kEnglish, QStringLiteral("Unit 1 ")},
        {0x0011, QStringLiteral("ユニット1 ")},
        {0x0004, QStringLiteral("单元1 ")},
    };
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kInput8M8, kInput8M8})}));
    Show();
    // Qt gives keyboard focus to a widget only in the active window, so activation has to come
    // before tabbing and key presses.
    host->activateWindow();
    ASSERT_TRUE(WaitUntilActive(host.get()));
    QWidget* strip = page->StripFocus();
    TabTo(strip);
    CScreenReader reader;
    QTest::keyClick(strip, Qt::Key_Right);
    // Two presses are expected to end on unit 1, not on unit 2.
    QTest::keyClick(strip, Qt::Key_Right);
    ASSERT_TRUE(reader.WaitToHear([](const Heard& heard) {
        // The space after the number keeps the prefix from matching a name such as "Unit 10".
        return heard.type == QAccessible::Focus && heard.text.startsWith(QStringLiteral("Unit 1 "));
    }));
    QAccessibleInterface* focused = Strip()->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->state().focused);
    EXPECT_TRUE(focused->state().selected);
    EXPECT_FALSE(focused->rect().isEmpty());
    // Ties the focused item to index 1 by its place on screen as well as by its name.
    EXPECT_TRUE(Strip()->child(1)->rect().contains(focused->rect().center()));
    // The same item is asked again after each switch, with no NotifyState or UpdateView between,
    // so its name must be built in the current language when it is requested.
    for (const auto& [language, name] : languages) {
        GetLanguageHolder().SetUiLanguage(language);
        EXPECT_TRUE(focused->text(QAccessible::Name).startsWith(name)) << focused->text(QAccessible::Name).toStdString();
    }
}

}  // namespace
