/*
 * Works the lists of five station pages with keys and clicks and checks what a screen reader gets
 * from them. It looks from two sides: the events a CScreenReader hears, and the answers the
 * accessibility nodes give when asked for texts, states, headings and focus. A typical step
 * forgets what was heard, presses a key, waits for the expected event and then asks the nodes.
 * Where silence is expected, the list is usually repainted first, so that a change told while
 * painting would be heard too. The fixtures set the language back to English, since it outlives a
 * test.
 */
#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "ui/framework/reader/ReaderWords.h"
#include "ui/framework/DisableSomeTabsCtrl.h"
#include "ui/kit/CCachingReader.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/ErrorLogFixture.h"
#include "ui/kit/ExportStation.h"
#include "ui/kit/StationLines.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/pages/CErrDrow.h"
#include "ui/pages/CForceDlg.h"
#include "ui/pages/CForceList.h"
#include "ui/pages/CManifoldListCtl.h"
#include "ui/pages/CTabErr.h"
#include "ui/pages/CTabIOMem.h"
#include "ui/pages/CUnitPosList.h"
#include "ui/pages/ErrorDetailList.h"
#include "ui/pages/PageFixture.h"
#include "ui/texts/CLanguage.h"
#include "ui/units/UnitCatalogue.h"
#include "ui/units/UnitTextRef.h"
#include "ForcedIoFixture.h"
#include "IoMonitorFixture.h"
#include "PageStations.h"
#include "PageTestHost.h"
#include "UnitConfigurationFixture.h"

namespace {

using namespace PageStations;
using Heard = CScreenReader::Heard;

constexpr int kEnglish = 0x0009;
constexpr int kJapanese = 0x0011;
constexpr int kChinese = 0x0004;

// A list without a node gives a text that matches no expected name, so the check fails readably
// instead of crashing.
QString Name(QWidget* list) {
    QAccessibleInterface* node = CScreenReader::Node(list);
    return node == nullptr ? QStringLiteral("<no node>") : node->text(QAccessible::Name);
}

// Reads one row across all columns the reader can see. A list that offers no table gives an empty
// list of texts.
QStringList RowTexts(QWidget* list, int row) {
    QStringList texts;
    QAccessibleTableInterface* table = CScreenReader::Table(list);
    for (int column = 0; table != nullptr && column < table->columnCount(); ++column)
        texts << CScreenReader::CellText(list, row, column);
    return texts;
}

// The list's column titles for a reader as the list holds them, to compare with what it hears.
QStringList HeldHeadings(const CListCtrl_Base& list) {
    QStringList headings;
    for (int column = 0; column < list.GetColumnCount(); ++column) headings << list.ReaderColumnHeading(column);
    return headings;
}

// The cell the reader finds focused in the list: row and column, -1 and -1 for none.
std::pair<int, int> FocusedCell(QWidget* list) {
    // The child found must be a table cell and must report itself as focused; a focus child that
    // is neither counts as no focus.
    QAccessibleInterface* focused = CScreenReader::Node(list)->focusChild();
    if (focused == nullptr || focused->tableCellInterface() == nullptr || !focused->state().focused) return {-1, -1};
    return {focused->tableCellInterface()->rowIndex(), focused->tableCellInterface()->columnIndex()};
}

// What the reader heard of the list since it last forgot.
long HeardOf(const CScreenReader& reader, const QWidget* list) {
    // Counts events of every type, so a zero means that the list told nothing at all.
    return std::count_if(reader.HeardSoFar().begin(), reader.HeardSoFar().end(),
                         [list](const Heard& heard) { return heard.object == list; });
}

// Builds a test for one heard event, usable both to wait for it and to search what was heard. It
// keeps its own copies of the arguments, so it may outlive this call.
auto FocusOn(const QWidget* list, int row, int column) {
    return [list, row, column](const Heard& heard) {
        return heard.type == QAccessible::Focus && heard.object == list && heard.row == row && heard.column == column;
    };
}

// By default matches a change of the cell's text. Changes of its state, such as a point being
// forced, arrive as DescriptionChanged and have to be asked for.
auto CellChanged(const QWidget* list, int row, int column, QAccessible::Event type = QAccessible::NameChanged) {
    return [list, row, column, type](const Heard& heard) {
        return heard.type == type && heard.object == list && heard.row == row && heard.column == column;
    };
}

// Matches a change of the table itself, such as a row that has gone, as opposed to a change within
// one cell.
auto RowsChanged(const QWidget* list) {
    return [list](const Heard& heard) { return heard.type == QAccessible::TableModelChanged && heard.object == list; };
}

// Keyboard focus needs an active window, so this comes before tabbing to a list.
void Activate(QWidget* window) {
    window->activateWindow();
    ASSERT_TRUE(WaitUntilActive(window));
}

// The error page's current errors and the detail under them, on their tab of the main window.
class ErrorListReaderTest : public PageFixture {
protected:
    static constexpr unsigned kTabTitle = 267;

    void SetUp() override {
        PageFixture::SetUp();
        // The station and its errors are delivered before the page exists, so the page finds them
        // when it is told of the connection.
        ASSERT_TRUE(ExportStation::Load(hub, 4));
        ASSERT_TRUE(ErrorLogFixture::DeliverCurrentErrors(hub));
        tabs = std::make_unique<DisableSomeTabsCtrl>(nullptr);
        tabs->resize(800, 560);
        tabs->InsertItem(0, Text(kTabTitle));
        page.SetDataIF(&hub);
        // The page's window becomes a child of the tab control and is bound to its tab. The error
        // list takes its name from that tab's title, so a page shown alone would not do here.
        page.CreateWindow(tabs.get());
        page.Window()->setGeometry(tabs->DisplayArea());
        tabs->BindPage(0, page.Window());
        page.NotifyState(0, 1);
        tabs->show();
        page.Window()->show();
        ASSERT_TRUE(WaitUntilExposed(tabs.get()));
    }
    void TearDown() override {
        // This fixture shows the tab control itself and does not go through Show, so the base
        // class has no window to hide.
        tabs->hide();
        PageFixture::TearDown();
    }
    // As the main window does: the texts, its tab's title, then the page told.
    void SwitchTo(int language) {
        GetLanguageHolder().SetUiLanguage(language);
        tabs->SetItemText(0, Text(kTabTitle));
        page.NotifyState(1, language);
    }
    CErrDrow* Errors() { return page.CurrentErrorList(); }
    ErrorDetailList* Detail() { return page.DetailList(); }

    // Declared before the page so that it is destroyed after it: the page's window lives inside
    // the tab control.
    std::unique_ptr<DisableSomeTabsCtrl> tabs;
    CTabErr page;
};

TEST_F(ErrorListReaderTest, TheErrorsAndTheChosenOnesDetailAsShown) {
    EXPECT_EQ(CScreenReader::Headings(Errors()), HeldHeadings(*Errors()));
    // Row 1 is the second of the four errors. Its title is built from the unit's word in the
    // station, so the check does not depend on how the title is spelled.
    EXPECT_EQ(RowTexts(Errors(), 1), QStringList({"2", "3", MakeUnitTitle(ExportStation::kWords[3]).trimmed(), "2", "0x4000",
                                                  Text(151)}));
    EXPECT_EQ(CScreenReader::Table(Errors())->rowCount(), 4);
    EXPECT_EQ(CScreenReader::Table(Detail())->rowCount(), 1);
    // Until an error is chosen the detail keeps its one row, with the label in the first column
    // and nothing beside it.
    EXPECT_EQ(RowTexts(Detail(), 0), QStringList({Text(242), QString()}));
    EXPECT_EQ(Name(Errors()), Text(kTabTitle).simplified());
    EXPECT_EQ(Name(Detail()), Text(242));

    // Down to the second error and Enter, as a click on it does: the reader hears the cell, the
    // row chosen and the remedy the detail now shows.
    CScreenReader reader;
    Detail()->viewport()->repaint();
    Activate(page.Window());
    TabTo(Errors());
    QTest::keyClick(Errors(), Qt::Key_Down);
    ASSERT_TRUE(reader.WaitToHear(FocusOn(Errors(), 1, 0)));
    EXPECT_EQ(FocusedCell(Errors()), std::make_pair(1, 0));
    QTest::keyClick(Errors(), Qt::Key_Return);
    ASSERT_TRUE(reader.WaitToHear(CellChanged(Detail(), 0, 1)));
    EXPECT_TRUE(CScreenReader::Table(Errors())->isRowSelected(1));
    EXPECT_EQ(CScreenReader::Table(Errors())->selectedRows(), QList<int>({1}));
    EXPECT_FALSE(CScreenReader::CellText(Detail(), 0, 1).isEmpty());
    // Both sides are simplified, so line breaks and runs of spaces in the remedy do not matter.
    EXPECT_EQ(CScreenReader::CellText(Detail(), 0, 1).simplified(), Detail()->DetailText().simplified());
}

TEST_F(ErrorListReaderTest, AClearedErrorIsToldAndAnUnchangedRefreshIsNot) {
    CScreenReader reader;
    Errors()->viewport()->repaint();
    // Forgets what the first painting told, so that the count below covers only the refresh and
    // the painting after it. Nothing has changed in between, and a reader must not be made to read
    // the list again.
    reader.Forget();
    page.UpdateView();
    Errors()->viewport()->repaint();
    EXPECT_EQ(HeardOf(reader, Errors()), 0);

    // Clears the error of unit 1. Four rows become three, and the error with 0x4000, which was in
    // row 1, moves up to row 0.
    ASSERT_TRUE(hub.Deliver("CMD=1010,UNIT=01,DATA=0000"));
    page.UpdateView();
    ASSERT_TRUE(reader.WaitToHear(RowsChanged(Errors())));
    EXPECT_EQ(CScreenReader::Table(Errors())->rowCount(), 3);
    EXPECT_EQ(CScreenReader::CellText(Errors(), 0, 4), QStringLiteral("0x4000"));
}

TEST_F(ErrorListReaderTest, NamesAndHeadingsInEveryLanguage) {
    const struct {
        int language;
        QString errors;
        QString detail;
        QString level;
    } cases[] = {{kEnglish, "Error", "Details", "Risk level"},
                 {kJapanese, "エラー", "詳細", "重要度"},
                 {kChinese, "错误", "详细", "严重程度"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SwitchTo(c.language);
        EXPECT_EQ(Name(Errors()), c.errors);
        EXPECT_EQ(Name(Detail()), c.detail);
        // The literal title proves that the heading is translated; the comparison below only
        // proves that the reader hears what the list holds.
        EXPECT_EQ(CScreenReader::Headings(Errors()).front(), c.level);
        EXPECT_EQ(CScreenReader::Headings(Errors()), HeldHeadings(*Errors()));
        EXPECT_EQ(CScreenReader::CellText(Detail(), 0, 0), c.detail);
    }
}

// The forced-I/O page's two lists of one unit: what the station holds and the copy a user edits.
class ForceListReaderTest : public ForcedIoFixture {
protected:
    void TearDown() override {
        // The page goes first, so it is no longer there when the language changes under it.
        page.reset();
        GetLanguageHolder().SetUiLanguage(kEnglish);
        ForcedIoFixture::TearDown();
    }
    CForceList* Edit() { return Page().EditList(); }
    CForceList* Device() { return Page().DeviceList(); }
    // Tab onto the edit list, as painted, until the reader hears its first point focused.
    bool TabIntoEdit(CScreenReader& reader) {
        // The focus is expected on column 1, which holds the points; column 0 names their
        // direction.
        Edit()->viewport()->repaint();
        Activate(Page().Window());
        TabTo(Edit());
        return reader.WaitToHear(FocusOn(Edit(), 0, 1));
    }
};

TEST_F(ForceListReaderTest, ThePointTheKeysAreOnIsReadAndItsForcingToldInWords) {
    Open(kOutput32);
    EXPECT_EQ(CScreenReader::Headings(Edit()), HeldHeadings(*Edit()));
    EXPECT_EQ(CScreenReader::Headings(Device()), HeldHeadings(*Device()));
    EXPECT_EQ(Name(Edit()), QStringLiteral("Forced I/O setting value"));
    EXPECT_EQ(Name(Device()), QStringLiteral("Forced I/O current value"));
    // All 32 points share one cell, which reads as "0 1 2" and so on up to 31 while the keys are
    // elsewhere.
    QStringList points;
    for (int point = 0; point < 32; ++point) points << QString::number(point);
    EXPECT_EQ(RowTexts(Edit(), 0), QStringList({"OUT", points.join(' ')}));
    EXPECT_EQ(CScreenReader::CellStates(Edit(), 0, 1), QString());

    CScreenReader reader;
    ASSERT_TRUE(TabIntoEdit(reader));
    // With the keys in the cell, its name shrinks to the one point they are on.
    EXPECT_EQ(reader.HeardSoFar().back().text, QStringLiteral("0"));
    reader.Forget();
    QTest::keyClick(Edit(), Qt::Key_Right);
    // Point 0 and point 1 lie in the same cell, so the move is told as a new name for cell (0, 1)
    // and not as a new focus.
    ASSERT_TRUE(reader.WaitToHear(CellChanged(Edit(), 0, 1)));
    EXPECT_EQ(CScreenReader::CellText(Edit(), 0, 1), QStringLiteral("1"));
    EXPECT_EQ(FocusedCell(Edit()), std::make_pair(0, 1));
    EXPECT_EQ(CScreenReader::CellStates(Edit(), 0, 1), QString());

    // Enter forces the point off, F2 on; the station's copy hears nothing until it is sent.
    reader.Forget();
    QTest::keyClick(Edit(), Qt::Key_Return);
    ASSERT_TRUE(reader.WaitToHear(CellChanged(Edit(), 0, 1, QAccessible::DescriptionChanged)));
    EXPECT_EQ(CScreenReader::CellStates(Edit(), 0, 1), ReaderWords::Word(ReaderWords::kForcedOff));
    QTest::keyClick(Edit(), Qt::Key_F2);
    ASSERT_TRUE(reader.WaitToHear(CellChanged(Edit(), 0, 1, QAccessible::DescriptionChanged)));
    // Covers both key presses, as nothing has been forgotten since before the first.
    EXPECT_EQ(HeardOf(reader, Device()), 0);

    const std::vector<std::pair<int, QString>> languages = {{kEnglish, QStringLiteral("Forced on")},
                                                            {kJapanese, QStringLiteral("強制オン")},
                                                            {kChinese, QStringLiteral("强制开")}};
    for (const auto& [language, words] : languages) {
        SCOPED_TRACE(language);
        GetLanguageHolder().SetUiLanguage(language);
        Page().NotifyState(1, language);
        // Nothing is pressed in this loop: the point is still forced on, and only the words for it
        // change.
        EXPECT_EQ(CScreenReader::CellStates(Edit(), 0, 1), words);
        EXPECT_EQ(CScreenReader::Headings(Edit()), HeldHeadings(*Edit()));
        // The list's name has to match the caption drawn for it in the same language, whatever
        // that caption says.
        EXPECT_EQ(Name(Edit()), Page().GetDlgItem(CForceDlg::kEditCaption)->property("text").toString());
    }
}

// The values set are headed on screen by the hint that a click changes them: a reader hears the
// column as what it holds, as it hears the station's values as current values.
TEST_F(ForceListReaderTest, TheValuesSetAreHeardAsSetValuesNotAsTheClickHintInEveryLanguage) {
    Open(kOutput32);
    const struct {
        int language;
        QString set;
        QString current;
        QString hint;
    } cases[] = {{kJapanese, "設定値", "現在値", "クリックで状態を変更できます。"},
                 {kChinese, "设定值", "当前值", "点击可更改状态。"},
                 {kEnglish, "Set value", "Current value", "The status can be changed by clicking."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        GetLanguageHolder().SetUiLanguage(c.language);
        Page().NotifyState(1, c.language);
        // The reader's headings and the drawn heading are kept apart. Column 1 reads as the set
        // value while GetColumnHeading still returns the hint, so translating only one of them
        // would fail here.
        EXPECT_EQ(CScreenReader::Headings(Edit()), QStringList({"IO", c.set}));
        EXPECT_EQ(CScreenReader::Headings(Device()), QStringList({"IO", c.current}));
        EXPECT_EQ(Edit()->GetColumnHeading(1), c.hint);
    }
}

// Each move between the points of one cell renames the focused cell, as the point and its group
// (the cell holds the unit's inputs above its outputs), never as a new focus; the cell the keys
// leave is renamed back to all its points.
TEST_F(ForceListReaderTest, EachMoveBetweenPointsRenamesTheFocusedCellInEveryLanguage) {
    Open(kInOut8);
    CScreenReader reader;
    ASSERT_TRUE(TabIntoEdit(reader));
    EXPECT_EQ(reader.HeardSoFar().back().text, QStringLiteral("IN: 0"));
    // Input point 1 forced, and back to point 0.
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_F2, Qt::Key_Left}) QTest::keyClick(Edit(), key);
    ASSERT_TRUE(reader.WaitToHear([this](const Heard& heard) {
        return heard.type == QAccessible::NameChanged && heard.object == Edit() && heard.text == QStringLiteral("IN: 0");
    }));

    // Japanese and Chinese join a group and its point with their own full-width colon.
    const struct {
        int language;
        QString forced;
        QString joiner;
    } languages[] = {{kEnglish, QStringLiteral("Forced off"), QStringLiteral(": ")},
                     {kJapanese, QStringLiteral("強制オフ"), QStringLiteral("：")},
                     {kChinese, QStringLiteral("强制关"), QStringLiteral("：")}};
    for (const auto& [language, forced, joiner] : languages) {
        SCOPED_TRACE(language);
        GetLanguageHolder().SetUiLanguage(language);
        Page().NotifyState(1, language);
        // The four moves go round in a square, IN 0 to IN 1, OUT 1, OUT 0 and back to IN 0, so
        // each language starts from the same point. Up and Down change the group and keep the
        // number.
        const struct {
            Qt::Key key;
            QString name;
            QString states;
        } moves[] = {{Qt::Key_Right, "IN" + joiner + "1", forced},
                     {Qt::Key_Down, "OUT" + joiner + "1", QString()},
                     {Qt::Key_Left, "OUT" + joiner + "0", QString()},
                     {Qt::Key_Up, "IN" + joiner + "0", QString()}};
        for (const auto& move : moves) {
            SCOPED_TRACE(move.name.toStdString());
            reader.Forget();
            QTest::keyClick(Edit(), move.key);
            ASSERT_TRUE(reader.WaitToHear(CellChanged(Edit(), 0, 1)));
            // The state is told again on every move, even from OUT 1 to OUT 0 where both are
            // unforced. Otherwise a reader could keep the state of the point before.
            ASSERT_TRUE(reader.WaitToHear(CellChanged(Edit(), 0, 1, QAccessible::DescriptionChanged)));
            const auto renamed = std::find_if(reader.HeardSoFar().begin(), reader.HeardSoFar().end(),
                                              CellChanged(Edit(), 0, 1));
            EXPECT_EQ(renamed->text, move.name);
            EXPECT_EQ(CScreenReader::CellStates(Edit(), 0, 1), move.states);
            EXPECT_EQ(FocusedCell(Edit()), std::make_pair(0, 1));
            // No focus event from any object is allowed, since a new focus would make a reader
            // announce the cell afresh.
            EXPECT_EQ(std::count_if(reader.HeardSoFar().begin(), reader.HeardSoFar().end(),
                                    [](const Heard& heard) { return heard.type == QAccessible::Focus; }),
                      0);
        }
    }

    // Off the list: the cell reads all its points again, and says so.
    reader.Forget();
    QTest::keyClick(Edit(), Qt::Key_Tab);
    ASSERT_TRUE(reader.WaitToHear(CellChanged(Edit(), 0, 1)));
    QStringList points;
    for (int point = 0; point < 8; ++point) points << QString::number(point);
    // Inputs come first, then outputs, without their group names: "0 1 2 3 4 5 6 7 0 1 2 3 4 5 6
    // 7".
    const QString whole = points.join(' ') + ' ' + points.join(' ');
    EXPECT_EQ(std::find_if(reader.HeardSoFar().begin(), reader.HeardSoFar().end(), CellChanged(Edit(), 0, 1))->text,
              whole);
    EXPECT_EQ(CScreenReader::CellText(Edit(), 0, 1), whole);
}

// A reader keeps what it read of each cell. Coming back into the list it hears the point the keys
// are on with its state, not the whole cell it read when the keys left; each move it hears the new
// point with that point's own state.
TEST_F(ForceListReaderTest, AReaderKeepingWhatItReadHearsEachPointWithItsOwnStateInEveryLanguage) {
    Open(kInOut8);
    // The listener collects the events and the caching reader is fed from it with Take, so each
    // Take brings the cache up to what has been heard by then.
    CScreenReader listener;
    CCachingReader reader;
    ASSERT_TRUE(TabIntoEdit(listener));
    // Input point 3 forced off.
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_F2}) QTest::keyClick(Edit(), key);
    ASSERT_TRUE(listener.WaitToHear(CellChanged(Edit(), 0, 1, QAccessible::DescriptionChanged)));
    const struct {
        int language;
        QString forced;
        QString joiner;
    } languages[] = {{kJapanese, QStringLiteral("強制オフ"), QStringLiteral("：")},
                     {kChinese, QStringLiteral("强制关"), QStringLiteral("：")},
                     {kEnglish, QStringLiteral("Forced off"), QStringLiteral(": ")}};
    for (const auto& [language, forced, joiner] : languages) {
        SCOPED_TRACE(language);
        GetLanguageHolder().SetUiLanguage(language);
        Page().NotifyState(1, language);
        // Feeds in the events of the language switch and then drops what was said about them, so
        // that only the return to the list is judged.
        reader.Take(listener);
        reader.Forget();

        QTest::keyClick(Edit(), Qt::Key_Tab);
        ASSERT_TRUE(listener.WaitToHear(CellChanged(Edit(), 0, 1)));
        // The focus is now on whatever control follows the list, so the key goes there and not to
        // the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(listener.WaitToHear(FocusOn(Edit(), 0, 1)));
        reader.Take(listener);
        ASSERT_FALSE(reader.Said().isEmpty());
        // What is said is the name, a slash and the state. An unforced point ends after the slash,
        // which shows that no state was carried over from its neighbour.
        EXPECT_EQ(reader.Said().back().toStdString(), ("IN" + joiner + "3 / " + forced).toStdString());
        const struct {
            Qt::Key key;
            QString said;
        } moves[] = {{Qt::Key_Right, "IN" + joiner + "4 / "},
                     {Qt::Key_Left, "IN" + joiner + "3 / " + forced},
                     {Qt::Key_Left, "IN" + joiner + "2 / "}};
        for (const auto& move : moves) {
            QTest::keyClick(Edit(), move.key);
            ASSERT_TRUE(listener.WaitToHear(CellChanged(Edit(), 0, 1)));
            reader.Take(listener);
            ASSERT_FALSE(reader.Said().isEmpty());
            EXPECT_EQ(reader.Said().back().toStdString(), move.said.toStdString());
        }
        // The moves end on point 2. One step right returns to point 3, where the next language
        // expects to start.
        QTest::keyClick(Edit(), Qt::Key_Right);
        ASSERT_TRUE(listener.WaitToHear(CellChanged(Edit(), 0, 1)));
    }
}

// An analog unit's channels lie side by side, each its number, value cell and limits: a move
// says the channel's number with its value.
TEST_F(ForceListReaderTest, EachMoveBetweenAnalogChannelsSaysTheChannelWithItsValue) {
    Open(kAnalogIn4);
    CScreenReader reader;
    Edit()->viewport()->repaint();
    Activate(Page().Window());
    TabTo(Edit());
    ASSERT_TRUE(reader.WaitToHear(FocusOn(Edit(), 0, 1)));
    // Takes a text such as "0 CH 0.00 [0x0000]": the channel, a value with two decimals and the
    // raw word in four hex digits. The value itself may be anything, as only its form is checked.
    const QRegularExpression channelRead(QStringLiteral("^(\\d) CH -?\\d+\\.\\d\\d \\[0x[0-9A-F]{4}\\]$"));
    const auto channelOf = [&channelRead](const QString& said) {
        const QRegularExpressionMatch match = channelRead.match(said);
        // A text of another form gives -1, which equals no channel and so fails the check that
        // uses it.
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    EXPECT_EQ(channelOf(reader.HeardSoFar().back().text), 0) << reader.HeardSoFar().back().text.toStdString();
    // Four channels run from 0 to 3: Right goes from 0 to 1, End jumps to 3, and Left steps back
    // to 2.
    for (const auto& [key, channel] : std::vector<std::pair<Qt::Key, int>>{{Qt::Key_Right, 1}, {Qt::Key_End, 3}, {Qt::Key_Left, 2}}) {
        reader.Forget();
        QTest::keyClick(Edit(), key);
        ASSERT_TRUE(reader.WaitToHear(CellChanged(Edit(), 0, 1)));
        const QString said = std::find_if(reader.HeardSoFar().begin(), reader.HeardSoFar().end(), CellChanged(Edit(), 0, 1))->text;
        EXPECT_EQ(channelOf(said), channel) << said.toStdString();
    }
}

// Left at the first point moves to the IO cell beside the points, as focus on that cell; Right
// from there comes back to the first point, as focus on the value cell named as that point. Right
// at the last point stays: no column follows, and nothing is told.
TEST_F(ForceListReaderTest, LeftAtTheFirstPointMovesToTheIoCellAndRightComesBackInEveryLanguage) {
    Open(kInOut8);
    CScreenReader reader;
    ASSERT_TRUE(TabIntoEdit(reader));
    const std::vector<std::pair<int, QString>> languages = {
        {kEnglish, QStringLiteral(": ")}, {kJapanese, QStringLiteral("：")}, {kChinese, QStringLiteral("：")}};
    for (const auto& [language, joiner] : languages) {
        SCOPED_TRACE(language);
        GetLanguageHolder().SetUiLanguage(language);
        Page().NotifyState(1, language);
        // The round before ended on the last output, so each one starts by going back to input 0.
        // The repaint lets that move be told before the reader forgets.
        QTest::keyClick(Edit(), Qt::Key_Home);
        Edit()->viewport()->repaint();

        reader.Forget();
        QTest::keyClick(Edit(), Qt::Key_Left);
        ASSERT_TRUE(reader.WaitToHear(FocusOn(Edit(), 0, 0)));
        EXPECT_EQ(reader.HeardSoFar().back().text, QStringLiteral("IN OUT"));
        EXPECT_EQ(FocusedCell(Edit()), std::make_pair(0, 0));
        // Eight inputs and eight outputs make 16 numbers, joined by 15 spaces; a single point
        // would have at most one.
        EXPECT_EQ(CScreenReader::CellText(Edit(), 0, 1).count(' '), 15)
            << "the value cell reads all its points again";

        reader.Forget();
        QTest::keyClick(Edit(), Qt::Key_Right);
        ASSERT_TRUE(reader.WaitToHear(FocusOn(Edit(), 0, 1)));
        EXPECT_EQ(reader.HeardSoFar().back().text, "IN" + joiner + "0");
        EXPECT_EQ(FocusedCell(Edit()), std::make_pair(0, 1));

        // Entering the cell renamed it too: only the End's renaming is waited for.
        reader.Forget();
        QTest::keyClick(Edit(), Qt::Key_End);
        ASSERT_TRUE(reader.WaitToHear(CellChanged(Edit(), 0, 1)));
        reader.Forget();
        QTest::keyClick(Edit(), Qt::Key_Right);
        // Painted at once, so that a change told only while painting could not slip past the check
        // for silence.
        Edit()->viewport()->repaint();
        EXPECT_EQ(HeardOf(reader, Edit()), 0);
        EXPECT_EQ(FocusedCell(Edit()), std::make_pair(0, 1));
        // End went to the last point of the whole cell, which is an output, and the extra Right
        // left it there.
        EXPECT_EQ(CScreenReader::CellText(Edit(), 0, 1), "OUT" + joiner + "7");
    }
}

// The I/O monitor's IO-Link master: two groups of points in one cell, each lit point told with its
// group.
class IoMonitorGroupReaderTest : public IoMonitorFixture {
protected:
    void TearDown() override {
        GetLanguageHolder().SetUiLanguage(kEnglish);
        IoMonitorFixture::TearDown();
    }
};

TEST_F(IoMonitorGroupReaderTest, EachLitPointIsToldWithItsGroupInEveryLanguage) {
    // DI 2 and IO-Link Error lit, DI 1 and Port Error Flag dark.
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kInput16, Iolink(10, 2)}),
                      SettingsLine(2, IolinkSettings({{0, 1, 2, 0}, {2, 1, 2, 0}, {1, 2, 8, 8}})),
                      ProcessDataLine({0x00, 0x00}, {0x00, 0x00, 0x00, 0x01, 0x00, 0x03, 0x00, 0x00, 0x12, 0x34,
                                                     0x56, 0x78})}));
    CIOList& list = ShowList();
    // The cell's text lists dark points as well, so the text alone cannot tell a reader which are
    // lit. That is left to the states checked below.
    ASSERT_TRUE(RowTexts(&list, 3)[4].startsWith(QStringLiteral("Port Error Flag 0 1")));
    const std::vector<std::pair<int, QStringList>> languages = {
        {kEnglish, {QStringLiteral("On: DI 2: 0"), QStringLiteral("On: IO-Link Error: 0 1")}},
        {kJapanese, {QStringLiteral("オン：DI 2：0"), QStringLiteral("オン：IO-Link Error：0 1")}},
        {kChinese, {QStringLiteral("开：DI 2：0"), QStringLiteral("开：IO-Link Error：0 1")}}};
    for (const auto& [language, states] : languages) {
        SCOPED_TRACE(language);
        GetLanguageHolder().SetUiLanguage(language);
        page->NotifyState(1, language);
        EXPECT_EQ(CScreenReader::CellStates(&list, 2, 4), states[0]);
        EXPECT_EQ(CScreenReader::CellStates(&list, 3, 4), states[1]);
        // A cell without a lit point has an empty state, not the word for on with nothing after
        // it.
        EXPECT_EQ(CScreenReader::CellStates(&list, 4, 4), QString());
    }
}

// The I/O memory page's unit list.
class ManifoldListReaderTest : public PageTestHost<CTabIOMem> {
protected:
    static constexpr unsigned kTabTitle = 266;

    void SetUp() override {
        PageTestHost::SetUp();
        // Replaces the plain host by a tab control of the same size before the page is shown,
        // because the unit list is named after its tab's title.
        auto tabs = std::make_unique<DisableSomeTabsCtrl>(nullptr);
        tabs->resize(host->size());
        tabs->InsertItem(0, UnitTextRef::Text(kTabTitle));
        host = std::move(tabs);
    }
    void TearDown() override {
        GetLanguageHolder().SetUiLanguage(kEnglish);
        PageTestHost::TearDown();
    }
    void ShowStation() {
        // Two output bytes for the output unit, then six input bytes: two for the input unit and
        // four for the analog one.
        ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kInput16, kOutput16, kAnalogIn2}),
                          ProcessDataLine({0xA1, 0xA2}, {0x11, 0x12, 0x21, 0x22, 0x23, 0x24})}));
        Show();
        page->UpdateView();
    }
    CManifoldListCtl* List() { return page->UnitList(); }
};

TEST_F(ManifoldListReaderTest, TheChosenUnitStaysSelectedWhileTheKeysMoveOn) {
    ShowStation();
    EXPECT_EQ(CScreenReader::Headings(List()), HeldHeadings(*List()));
    EXPECT_EQ(CScreenReader::CellText(List(), 1, 1), QStringLiteral("KS-VKGZK16K"));
    EXPECT_EQ(Name(List()), UnitTextRef::Text(kTabTitle).simplified());
    EXPECT_EQ(RowTexts(List(), 1),
              QStringList({"01", "KS-VKGZK16K", MakeUnitTitle(kInput16).trimmed(), "2", "0", "", ""}));
    Activate(host.get());
    CScreenReader reader;
    List()->viewport()->repaint();
    // The click chooses row 2. The key below moves only the focus, so focus and selection end up
    // on different rows.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->GetItemRect(2).center());
    ASSERT_EQ(List()->SelectedRow(), 2);
    TabTo(List());
    QTest::keyClick(List(), Qt::Key_Down);
    ASSERT_TRUE(reader.WaitToHear([this](const Heard& heard) {
        return heard.type == QAccessible::Focus && heard.object == List() && heard.row == 3;
    }));
    EXPECT_EQ(FocusedCell(List()).first, 3);
    EXPECT_EQ(CScreenReader::Table(List())->selectedRows(), QList<int>({2}));

    reader.Forget();
    page->UpdateView();
    List()->viewport()->repaint();
    EXPECT_EQ(HeardOf(reader, List()), 0);
    // Value 0 under mask 0x01 forces one point off. That is enough to mark the unit as forced,
    // since the mask decides and not the value.
    ASSERT_TRUE(Load({ForceLine(1, true, {0x00, 0x00}, {0x00, 0x01})}));
    page->UpdateView();
    ASSERT_TRUE(reader.WaitToHear(CellChanged(List(), 1, 6)));
    EXPECT_EQ(CScreenReader::CellText(List(), 1, 6), UnitTextRef::Text(113));
}

// The keys start a row in its first column, Up and Down keep the column, Left and Right move
// between the columns; a change is told on its own cell, the one the keys are on.
TEST_F(ManifoldListReaderTest, TheFocusedCellIsTheCellTheKeysAreOnInEveryLanguage) {
    ShowStation();
    Activate(host.get());
    CScreenReader reader;
    List()->viewport()->repaint();
    TabTo(List());
    ASSERT_TRUE(reader.WaitToHear(FocusOn(List(), 0, 0)));
    const std::vector<int> languages = {kEnglish, kJapanese, kChinese};
    for (const int language : languages) {
        SCOPED_TRACE(language);
        GetLanguageHolder().SetUiLanguage(language);
        page->NotifyState(1, language);
        page->UpdateView();
        // The last Left is at the first column: nothing moves, nothing is told.
        const struct {
            Qt::Key key;
            int row;
            int column;
        } steps[] = {{Qt::Key_Down, 1, 0}, {Qt::Key_Right, 1, 1}, {Qt::Key_Right, 1, 2}, {Qt::Key_Down, 2, 2},
                     {Qt::Key_Left, 2, 1}, {Qt::Key_Up, 1, 1},    {Qt::Key_Left, 1, 0},  {Qt::Key_Up, 0, 0},
                     {Qt::Key_Left, 0, 0}};
        for (const auto& step : steps) {
            SCOPED_TRACE(static_cast<int>(step.key));
            // Taken before the key, to recognise the step that goes nowhere. For that one there is
            // no focus event to wait for.
            const std::pair<int, int> before = FocusedCell(List());
            reader.Forget();
            QTest::keyClick(List(), step.key);
            EXPECT_EQ(FocusedCell(List()), std::make_pair(step.row, step.column));
            if (before == FocusedCell(List())) continue;
            ASSERT_TRUE(reader.WaitToHear(FocusOn(List(), step.row, step.column)));
            const auto told = std::find_if(reader.HeardSoFar().begin(), reader.HeardSoFar().end(),
                                           FocusOn(List(), step.row, step.column));
            EXPECT_EQ(told->text, CScreenReader::CellText(List(), step.row, step.column));
        }
        EXPECT_EQ(CScreenReader::CellText(List(), 2, 2), MakeUnitTitle(kOutput16).trimmed());
        // The last step forgot everything before its key, so this proves that Left at the first
        // column was silent.
        EXPECT_EQ(HeardOf(reader, List()), 0);
    }

    // Onto unit 1's forcing cell; its forcing arrives and is told on the cell the keys are on.
    QTest::keyClick(List(), Qt::Key_Down);
    // Column 6 holds the forcing. From (0, 0), one Down and six Rights lead to (1, 6).
    for (int step = 0; step < 6; ++step) QTest::keyClick(List(), Qt::Key_Right);
    ASSERT_EQ(FocusedCell(List()), std::make_pair(1, 6));
    List()->viewport()->repaint();
    reader.Forget();
    ASSERT_TRUE(Load({ForceLine(1, true, {0x00, 0x00}, {0x00, 0x01})}));
    page->UpdateView();
    ASSERT_TRUE(reader.WaitToHear(CellChanged(List(), 1, 6)));
    EXPECT_EQ(std::find_if(reader.HeardSoFar().begin(), reader.HeardSoFar().end(), CellChanged(List(), 1, 6))->text,
              UnitTextRef::Text(113));
    // The change of the cell's text must not move the focus away from it.
    EXPECT_EQ(FocusedCell(List()), std::make_pair(1, 6));
}

// The unit configuration page's list of the chosen unit's facts.
class UnitInfoListReaderTest : public UnitConfigurationFixture {
protected:
    void TearDown() override {
        GetLanguageHolder().SetUiLanguage(kEnglish);
        UnitConfigurationFixture::TearDown();
    }
    // Asks the page each time, so the list is the one of the page now shown.
    CUnitPosList* List() { return page->InfoList(); }
};

TEST_F(UnitInfoListReaderTest, TheChosenUnitsFactsAreReadAndToldWhenAnotherIsChosen) {
    ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kInput8M8, kAnalogIn4})}));
    Show();
    Activate(host.get());
    QWidget* strip = page->StripFocus();
    TabTo(strip);
    CScreenReader reader;
    List()->viewport()->repaint();
    // The second press reaches unit 1, which the first row of the list then shows by its number.
    QTest::keyClick(strip, Qt::Key_Right);
    QTest::keyClick(strip, Qt::Key_Right);
    ASSERT_TRUE(reader.WaitToHear(CellChanged(List(), 1, 1)));
    EXPECT_EQ(RowTexts(List(), 1), QStringList({List()->RowLabel(1), QStringLiteral("KS-VKGZS08K")}));
    EXPECT_EQ(CScreenReader::CellText(List(), 0, 1), QStringLiteral("1"));
    EXPECT_EQ(Name(List()), QStringLiteral("Unit information"));

    TabTo(List());
    QTest::keyClick(List(), Qt::Key_Down);
    ASSERT_TRUE(reader.WaitToHear([this](const Heard& heard) {
        return heard.type == QAccessible::Focus && heard.object == List() && heard.row == 1;
    }));
    // The focus stays inside the list here, so this also proves that a refresh does not tell the
    // focused cell again.
    reader.Forget();
    page->UpdateView();
    List()->viewport()->repaint();
    EXPECT_EQ(HeardOf(reader, List()), 0);
    const std::vector<std::pair<int, QString>> languages = {
        {kEnglish, QStringLiteral("Unit information")},
        {kJapanese, QStringLiteral("ユニット情報")},
        {kChinese, QStringLiteral("单元信息")}};
    for (const auto& [language, name] : languages) {
        SCOPED_TRACE(language);
        GetLanguageHolder().SetUiLanguage(language);
        page->NotifyState(1, language);
        EXPECT_EQ(Name(List()), name);
        // The first column holds the row labels, which have to be read in the new language without
        // another unit being chosen.
        EXPECT_EQ(CScreenReader::CellText(List(), 3, 0), List()->RowLabel(3));
    }
}

}  // namespace
