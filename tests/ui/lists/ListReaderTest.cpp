/*
 * Checks what the owner-drawn lists give a screen reader: table structure, names, focus, changed
 * cells, and colours or marks put into words. The static CScreenReader calls query a list at any
 * time, while a CScreenReader object records events as long as it lives, and Forget empties its
 * record before the next action. A list can run its drawing code for a reader as well as for the
 * screen, which is why the helper classes here override the drawing methods. The interface
 * language is shared by the whole program, so the fixture puts it back to English after a test.
 */
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "ui/framework/runs/CMsgBox.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/DisableSomeTabsCtrl.h"
#include "ui/framework/lists/CListBinary.h"
#include "ui/framework/lists/COwnerDrw_List.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/WaitUntil.h"
#include "ui/lists/ReaderLanguages.h"
#include "ui/texts/CLanguage.h"

namespace {

using namespace ReaderLanguages;

using Heard = CScreenReader::Heard;

// A list of two columns and three rows of texts in a window of its own.
std::unique_ptr<COwnerDrw_List> MakeTextList(QWidget* parent) {
    // The caller owns the result. A test that leaves the list to its Qt parent calls release(), or
    // the list would be deleted twice.
    auto list = std::make_unique<COwnerDrw_List>(parent);
    list->resize(300, 120);
    const ListColumnDef columns[] = {{0.4, QStringLiteral("Name")}, {0.6, QStringLiteral("Value")}};
    list->SetupColumns(columns, 2);
    list->SetRowHeight(24);
    list->SetItemCountTo(3);
    for (int row = 0; row < 3; ++row) {
        list->SetItemText(row, 0, QStringLiteral("Item %1").arg(row));
        // The values tell the rows apart: 0 mA, 4 mA and 8 mA.
        list->SetItemText(row, 1, QStringLiteral("%1 mA").arg(row * 4));
    }
    return list;
}

class ListReaderTest : public GuiTest {
protected:
    void TearDown() override {
        // Runs after a failed test too, so a language set in a loop does not reach the tests that
        // follow.
        GetLanguageHolder().SetUiLanguage(kEnglish);
        GuiTest::TearDown();
    }
};

TEST_F(ListReaderTest, TableOfHeadingsRowsAndCellTexts) {
    std::unique_ptr<COwnerDrw_List> list = MakeTextList(nullptr);
    list->show();
    ASSERT_TRUE(WaitUntilExposed(list.get()));
    QAccessibleTableInterface* table = CScreenReader::Table(list.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CScreenReader::Node(list.get())->role(), QAccessible::Table);
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->columnCount(), 2);
    EXPECT_EQ(CScreenReader::Headings(list.get()), QStringList({"Name", "Value"}));
    EXPECT_EQ(CScreenReader::CellText(list.get(), 2, 0), QStringLiteral("Item 2"));
    EXPECT_EQ(CScreenReader::CellText(list.get(), 2, 1), QStringLiteral("8 mA"));
    // Rows count from 0, so 3 is the first one past the end; it gives null and not the nearest
    // cell.
    EXPECT_EQ(table->cellAt(3, 0), nullptr);
    list->hide();
}

TEST_F(ListReaderTest, ATextCutOnScreenIsReadWhole) {
    std::unique_ptr<COwnerDrw_List> list = MakeTextList(nullptr);
    // The column gets about 0.6 of 300 pixels, so 180, for a text of 50 characters.
    list->SetColumnMinWidth(1, 0);
    const QString whole = QStringLiteral("a value far too long for its narrow column to show");
    list->SetItemText(0, 1, whole);
    list->show();
    ASSERT_TRUE(WaitUntilExposed(list.get()));
    EXPECT_EQ(CScreenReader::CellText(list.get(), 0, 1), whole);
    list->hide();
}

// The list's name comes from what it stands under.
TEST_F(ListReaderTest, NameFromLabelGroupOrTabPage) {
    struct Case {
        const char* name;
        // Returns a list owned by the window, so the pointer is good only until the window of that
        // case is destroyed.
        std::function<COwnerDrw_List*(QWidget& window)> build;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"label bound to it",
         [](QWidget& window) {
             // The ampersand marks the shortcut letter and must not be part of the name.
             auto* label = new QLabel(QStringLiteral("&Errors"), &window);
             auto* list = MakeTextList(&window).release();
             label->setBuddy(list);
             // Puts the label below the list, which is 120 pixels high, so that its position
             // cannot supply the name and only the binding can.
             label->move(10, 200);
             return list;
         },
         QStringLiteral("Errors")},
        {"label above it",
         [](QWidget& window) {
             // Both labels stand above the list. The near one ends at 50 and the list begins at
             // 55, so it must win over the far one, which ends at 20.
             auto* far = new QLabel(QStringLiteral("Station"), &window);
             far->setGeometry(10, 0, 100, 20);
             auto* near = new QLabel(QStringLiteral("Input data"), &window);
             near->setGeometry(10, 30, 100, 20);
             auto* list = MakeTextList(&window).release();
             list->move(10, 55);
             return list;
         },
         QStringLiteral("Input data")},
        {"label above another control above it",
         [](QWidget& window) {
             // The strip fills 25 to 85, between the label and the list at 95. The label then
             // belongs to the strip, and the name falls back to the window title.
             window.setWindowTitle(QStringLiteral("Station"));
             auto* label = new QLabel(QStringLiteral("Current consumption 1180 mA"), &window);
             label->setGeometry(10, 0, 300, 20);
             auto* strip = new QWidget(&window);
             strip->setGeometry(10, 25, 300, 60);
             auto* list = MakeTextList(&window).release();
             list->move(10, 95);
             return list;
         },
         QStringLiteral("Station")},
        {"group box around it",
         [](QWidget& window) {
             auto* group = new QGroupBox(QStringLiteral("Port details"), &window);
             group->resize(320, 160);
             // The group box is the list's parent here, not merely a frame drawn around it.
             return MakeTextList(group).release();
         },
         QStringLiteral("Port details")},
        {"tab its page belongs to, while another tab is selected",
         [](QWidget& window) {
             auto* tabs = new DisableSomeTabsCtrl(&window);
             tabs->resize(400, 300);
             tabs->InsertItem(0, QStringLiteral("I/O monitor"));
             tabs->InsertItem(1, QStringLiteral("Error log"));
             auto* page = new QWidget(tabs);
             tabs->BindPage(0, page);
             tabs->BindPage(1, new QWidget(tabs));
             // Selecting tab 1 makes the selected tab the wrong answer: the list is on page 0 and
             // must be named after that page's own tab.
             tabs->SetCurSel(1);
             return MakeTextList(page).release();
         },
         QStringLiteral("I/O monitor")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(420, 320);
        // Built before the window is shown, because Qt does not show children by itself when they
        // are added to a visible window.
        COwnerDrw_List* list = c.build(window);
        window.show();
        ASSERT_TRUE(WaitUntilExposed(&window));
        EXPECT_EQ(CScreenReader::Node(list)->text(QAccessible::Name), c.expected);
        window.hide();
    }
}

// A box answered in the list's window moves the focus while the box deletes its children; a reader
// that asks for the list's name then must not walk into the children already gone.
TEST_F(ListReaderTest, TheNameIsReadWhileABoxInItsWindowDeletesItsButtons) {
    QWidget window;
    // Declared after the window and so destroyed before it; the list then takes itself out of its
    // parent and is not deleted a second time.
    std::unique_ptr<COwnerDrw_List> list = MakeTextList(&window);
    window.show();
    ASSERT_TRUE(WaitUntilExposed(&window));
    // Plays a reader that reacts to a focus change at once, from inside the event, by asking for
    // the list's name.
    class NameOnFocus : public QObject {
    public:
        explicit NameOnFocus(QWidget* named) : m_named(named) {}
        QStringList names;

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::FocusOut)
                names << QAccessible::queryAccessibleInterface(m_named)->text(QAccessible::Name);
            // Only watches: returning false lets the event go on to its receiver.
            return false;
        }

    private:
        QWidget* m_named;
    } reader(list.get());
    CMsgBoxAnswerer answerer;
    // Has to be set up before Run, which returns only after the box has been answered.
    answerer.Then([&reader](QMessageBox& box) {
        // Installed just before the click, so the names come from focus changes while the box is
        // closing and not from its opening.
        qApp->installEventFilter(&reader);
        CMsgBoxAnswerer::Click(box, IDYES);
    });
    constexpr unsigned kYesNo = 4;
    EXPECT_EQ(CMsgBox::Run(&window, QStringLiteral("KSVTools"), QStringLiteral("Apply?"), kYesNo), IDYES);
    qApp->removeEventFilter(&reader);
    // At least one name must have been asked for, or the test would pass without reaching the
    // moment it is about.
    EXPECT_FALSE(reader.names.isEmpty());
}

TEST_F(ListReaderTest, KeysMoveTheFocusedCellAndTheReaderHearsIt) {
    CScreenReader reader;
    std::unique_ptr<COwnerDrw_List> list = MakeTextList(nullptr);
    list->show();
    ASSERT_TRUE(WaitUntilExposed(list.get()));
    list->activateWindow();
    list->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return list->hasFocus(); }));
    // Down and then Right lead from the first cell to row 1, column 1, whose text is 1 * 4 = 4 mA.
    QTest::keyClick(list.get(), Qt::Key_Down);
    QTest::keyClick(list.get(), Qt::Key_Right);
    ASSERT_TRUE(reader.WaitToHear([](const Heard& heard) {
        return heard.type == QAccessible::Focus && heard.row == 1 && heard.column == 1;
    }));
    QAccessibleInterface* focused = CScreenReader::Node(list.get())->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->state().focused);
    EXPECT_EQ(focused->tableCellInterface()->rowIndex(), 1);
    EXPECT_EQ(focused->text(QAccessible::Name), QStringLiteral("4 mA"));
    // Unlike the byte grid, this list also reports the row of the focused cell as selected.
    EXPECT_TRUE(CScreenReader::Table(list.get())->isRowSelected(1));

    // Rows added under the keys: the cells are new objects, and the one the keys are on is told
    // as focused again, so the reader does not hold a gone object as its focus.
    const QAccessible::Id before = QAccessible::uniqueId(focused);
    // The wait below is for the same row and column as the one above, so the old event would
    // satisfy it at once.
    reader.Forget();
    list->SetItemCountTo(5);
    // Paints immediately, where update() would only ask for a later paint.
    list->viewport()->repaint();
    ASSERT_TRUE(reader.WaitToHear([](const Heard& heard) {
        return heard.type == QAccessible::Focus && heard.row == 1 && heard.column == 1;
    }));
    EXPECT_NE(QAccessible::uniqueId(CScreenReader::Table(list.get())->cellAt(1, 1)), before);
    list->hide();
}

TEST_F(ListReaderTest, AChangedCellIsToldOnceAndAnUnchangedRefreshNotAtAll) {
    CScreenReader reader;
    std::unique_ptr<COwnerDrw_List> list = MakeTextList(nullptr);
    list->show();
    ASSERT_TRUE(WaitUntilExposed(list.get()));
    // The reader has read the rows once, as it does when the window opens.
    list->viewport()->repaint();
    reader.Forget();

    // The cell held 4 mA, so this is a real change.
    list->SetItemText(1, 1, QStringLiteral("5 mA"));
    ASSERT_TRUE(reader.WaitToHear([](const Heard& heard) {
        return heard.type == QAccessible::NameChanged && heard.row == 1 && heard.column == 1;
    }));
    EXPECT_EQ(CScreenReader::CellText(list.get(), 1, 1), QStringLiteral("5 mA"));
    // Counts the events of one type since the last Forget, for any cell, so an extra event for a
    // neighbour counts as well.
    const auto told = [&reader](QAccessible::Event type) {
        return std::count_if(reader.HeardSoFar().begin(), reader.HeardSoFar().end(),
                             [type](const Heard& heard) { return heard.type == type; });
    };
    EXPECT_EQ(told(QAccessible::NameChanged), 1);
    EXPECT_EQ(told(QAccessible::TableModelChanged), 1);

    reader.Forget();
    list->SetItemText(1, 1, QStringLiteral("5 mA"));
    // An event that must not come cannot be waited for; painting at once gives the list its chance
    // to send one before the counts are read.
    list->viewport()->repaint();
    EXPECT_EQ(told(QAccessible::NameChanged), 0);
    EXPECT_EQ(told(QAccessible::TableModelChanged), 0);
    list->hide();
}

// Counts the drawings made for a reader.
class CountedList : public COwnerDrw_List {
public:
    // Stays 0 as long as the list draws for the screen only.
    int readerDrawings = 0;

protected:
    void DrawItem(const ListDrawItem& item) override {
        if (IsDrawingForReader()) ++readerDrawings;
        // The base class still draws, so counting changes nothing in what is shown or read.
        COwnerDrw_List::DrawItem(item);
    }
};

TEST_F(ListReaderTest, NoRowIsReadWhileNoReaderListens) {
    CountedList list;
    list.resize(300, 120);
    const ListColumnDef column{1.0, QStringLiteral("Value")};
    list.SetupColumns(&column, 1);
    list.SetItemCountTo(3);
    list.show();
    ASSERT_TRUE(WaitUntilExposed(&list));
    // Two different texts, so the second pass is a change as well and not a refresh with the same
    // value.
    for (const char* text : {"5 mA", "6 mA"}) {
        list.SetItemText(1, 0, QString::fromLatin1(text));
        list.viewport()->repaint();
    }
    EXPECT_EQ(list.readerDrawings, 0);
    {
        // Lives only in this block: the same kind of change and repaint as above, now with a
        // reader listening.
        CScreenReader reader;
        list.SetItemText(1, 0, QStringLiteral("7 mA"));
        list.viewport()->repaint();
    }
    // Shows that the counter does work, without which the 0 above would mean little.
    EXPECT_GT(list.readerDrawings, 0);
    list.hide();
}

// The settings list's amber cell, a changed value not yet sent, is told in words in each language.
TEST_F(ListReaderTest, ChangedSettingInWordsInEveryLanguage) {
    // Each entry pairs a language with the words expected in it.
    for (const auto& [language, words] : ChangedNotSentWords()) {
        SCOPED_TRACE(language);
        GetLanguageHolder().SetUiLanguage(language);
        CSetList list;
        list.resize(500, 200);
        const ListColumnDef columns[] = {{0.1, QStringLiteral("NO.")},
                                         {0.1, QStringLiteral("CH")},
                                         {0.4, QStringLiteral("Label")},
                                         {0.2, QStringLiteral("Current value")},
                                         {0.2, QStringLiteral("Set value")}};
        list.show();
        ASSERT_TRUE(WaitUntilExposed(&list));
        list.SetupColumns(columns, 5);
        list.SetRowHeight(30);
        list.InitTable(2);
        for (int row = 0; row < 2; ++row) {
            list.SetCellText(row, 0, QString::number(row + 1));
            list.SetCellText(row, 1, QStringLiteral("0"));
            list.SetCellText(row, 2, QStringLiteral("Filter"));
            list.SetCellText(row, 3, QStringLiteral("OFF"));
            // Row 1 is set to ON while its current value is OFF, so it is the changed one; in row
            // 0 both are OFF.
            list.SetCellText(row, 4, row == 1 ? QStringLiteral("ON") : QStringLiteral("OFF"));
            list.SetRowAttr(1, row);
        }
        list.RebuildRowMap();
        EXPECT_EQ(CScreenReader::CellText(&list, 1, 4), QStringLiteral("ON"));
        EXPECT_EQ(CScreenReader::CellStates(&list, 1, 4), words);
        // Two cells that must stay without words: the set value of the unchanged row, and the
        // current value beside the changed one.
        EXPECT_EQ(CScreenReader::CellStates(&list, 0, 4), QString());
        EXPECT_EQ(CScreenReader::CellStates(&list, 1, 3), QString());
        list.hide();
    }
}

// Bits are boxes whose green says on, a forced bit a round mark, an error a red frame.
class BitList : public COwnerDrw_List {
public:
    // Bits count from the highest of the first byte: 0xA0 is 1010 0000 and sets bits 0 and 2, and
    // 0x01 sets bit 15.
    std::array<uint8_t, 2> bytes{0xA0, 0x01};
    // Passed to DrawBitMark for bit 2, where 0 is read as forced off and 2 as forced on.
    uint8_t forcedOn = 0;

protected:
    void DrawItem(const ListDrawItem& item) override {
        const ListCellArea source{bytes.data(), 0, 0, 2};
        DrawNumberCell(item, GetCellRect(item.itemID, 0), source, 0);
    }
    void DrawBitCell(const ListDrawItem& item, const QRect& rect, int bit, const ListCellArea& source,
                     uint32_t word) override {
        // Bits 2 and 3 are drawn without looking at the data. Bit 2 is set in the bytes, yet it is
        // told by its mark and does not appear among the bits that are on.
        if (bit == 2) {
            DrawBitMark(item, rect, forcedOn);
        } else if (bit == 3) {
            DrawStateBox(item, rect, 1);
        } else {
            COwnerDrw_List::DrawBitCell(item, rect, bit, source, word);
        }
    }
};

TEST_F(ListReaderTest, BitsOnForcedAndInErrorInWords) {
    BitList list;
    list.resize(700, 80);
    const ListColumnDef column{1.0, QStringLiteral("Input")};
    list.show();
    ASSERT_TRUE(WaitUntilExposed(&list));
    list.SetupColumns(&column, 1);
    list.SetRowHeight(40);
    list.SetItemCountTo(1);
    EXPECT_EQ(CScreenReader::CellText(&list, 0, 0), QStringLiteral("0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15"));
    // Bits 0 and 15 come from the bytes, 2 and 3 from the special drawings; a bit that is off is
    // not mentioned.
    EXPECT_EQ(CScreenReader::CellStates(&list, 0, 0), QStringLiteral("On: 0 15; Forced off: 2; Error: 3"));
    list.forcedOn = 2;
    // The field is changed behind the list's back. update() only schedules a paint, and the words
    // are asked for right after it.
    list.viewport()->update();
    EXPECT_EQ(CScreenReader::CellStates(&list, 0, 0), QStringLiteral("On: 0 15; Forced on: 2; Error: 3"));
    list.hide();
}

// Builds on ListReaderTest for its language reset and adds a grid of 20 bytes, two of them held
// but not valid.
class ByteGridReaderTest : public ListReaderTest {
protected:
    void SetUp() override {
        ListReaderTest::SetUp();
        list = std::make_unique<CListBinary>();
        list->SetRowCount(2);
        list->resize(19 * 30 + 4, 3 * 24 + 4);
        list->show();
        ASSERT_TRUE(WaitUntilExposed(list.get()));
        list->InitLayout(0, QStringLiteral("Input"));
        list->FitColumnsToWidth();
        list->SetRowHeight(24);
        std::array<uint8_t, 20> held{};
        for (size_t i = 0; i < held.size(); ++i) held[i] = static_cast<uint8_t>(0x10 + i);
        // Fewer than the 20 bytes loaded next, so bytes 18 and 19 have a value and still lie
        // beyond the valid ones.
        list->SetValidCount(18);
        list->SetData(held.data(), static_cast<int>(held.size()));
    }
    void TearDown() override {
        list->hide();
        // The list goes before the base class cleans up, not later with the fixture object.
        list.reset();
        ListReaderTest::TearDown();
    }
    std::unique_ptr<CListBinary> list;
};

TEST_F(ByteGridReaderTest, BytesUnderTheirLabelsAndThoseBeyondTheValidOnesInWords) {
    // The labels are the table's headers; the cells are the bytes.
    EXPECT_EQ(CScreenReader::Table(list.get())->columnDescription(0), QStringLiteral("+0"));
    EXPECT_EQ(CScreenReader::Table(list.get())->rowDescription(1), QStringLiteral("+10"));
    EXPECT_EQ(CScreenReader::CellText(list.get(), 0, 0), QStringLiteral("10"));
    // The reader's table leaves the labels out, so row 1, column 1 is byte 17, 0x21, the last
    // valid one. Column 2 is byte 18 and gets the words.
    EXPECT_EQ(CScreenReader::CellText(list.get(), 1, 1), QStringLiteral("21"));
    EXPECT_EQ(CScreenReader::CellStates(list.get(), 1, 1), QString());
    EXPECT_EQ(CScreenReader::CellStates(list.get(), 1, 2), QStringLiteral("Outside the valid data"));
}

TEST_F(ByteGridReaderTest, TheCursorCellIsFocusedAndATypedByteIsTold) {
    CScreenReader reader;
    list->activateWindow();
    list->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return list->hasFocus(); }));
    // GetCellRect counts the labels, so (1, 1) is byte 0. Right then leads to byte 1, which the
    // reader knows as row 0, column 1.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->GetCellRect(1, 1).center());
    QTest::keyClick(list.get(), Qt::Key_Right);
    ASSERT_TRUE(reader.WaitToHear([](const Heard& heard) {
        return heard.type == QAccessible::Focus && heard.row == 0 && heard.column == 1;
    }));
    // The focus on byte 1 must also be the newest thing heard, with nothing told after it.
    EXPECT_EQ(reader.HeardSoFar().back().text, QStringLiteral("11"));
    reader.Forget();
    // The first digit is only pending; the second completes 0xAB and stores it.
    QTest::keyClick(list.get(), Qt::Key_A);
    QTest::keyClick(list.get(), Qt::Key_B);
    ASSERT_TRUE(reader.WaitToHear([](const Heard& heard) {
        return heard.type == QAccessible::NameChanged && heard.row == 0 && heard.column == 1;
    }));
    EXPECT_EQ(CScreenReader::CellText(list.get(), 0, 1), QStringLiteral("AB"));
}

}  // namespace
