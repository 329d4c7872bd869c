/*
 * Checks what a screen reader is told about a CListBinary: its table of bytes and headers, the
 * focus as keys move the cursor, and the new name of a byte typed over. The fixture leaves the
 * focus on the button, so a test sends Tab before its keys reach the list. A CScreenReader object
 * records the events of a test, and LastFocusTold turns the newest focus event into a text with
 * two headers. The static CScreenReader calls ask the list itself. Cursor numbers count bytes
 * while the table counts rows and columns: cursor 17 is row 1, column 1.
 */
#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "ui/framework/lists/CListBinary.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/WaitUntil.h"

namespace {

using Heard = CScreenReader::Heard;
constexpr int kHeld = 20;

// A byte list of two rows holding 20 bytes (0x10, 0x11 ...), after a button in its window: the
// keys reach it with Tab, as a user's do.
class ListBinaryReaderTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        button = new QPushButton(QStringLiteral("Start"), window.get());
        list = new CListBinary(window.get());
        layout->addWidget(button);
        layout->addWidget(list);
        list->SetRowCount(2);
        list->setMinimumSize(19 * 30 + 4, 3 * 24 + 4);
        list->InitLayout(0, QStringLiteral("Read"));
        list->SetRowHeight(24);
        std::array<uint8_t, kHeld> held{};
        // The value gives away the position: byte 0 is 0x10 and byte 19 is 0x23, so a text read
        // from the wrong cell shows.
        for (int i = 0; i < kHeld; ++i) held[i] = static_cast<uint8_t>(0x10 + i);
        list->SetData(held.data(), kHeld);
        window->show();
        ASSERT_TRUE(WaitUntilExposed(window.get()));
        button->setFocus();
        // A test's first Tab is sent to the button, so no test may begin before the focus has
        // arrived there.
        ASSERT_TRUE(WaitUntil([this] { return button->hasFocus(); }));
    }
    void TearDown() override {
        // The window owns the button and the list, so both raw pointers are dangling after this.
        window.reset();
        GuiTest::TearDown();
    }
    // The byte cell the reader was last told has the focus: its text with its offset headers.
    struct Told {
        QString text;
        QString rowHeader;
        QString columnHeader;
        bool operator==(const Told&) const = default;
    };
    // Searches from the newest event back. Failures come back as texts in angle brackets, which
    // match no expected byte, so the comparison in the test fails and prints the reason.
    Told LastFocusTold(const CScreenReader& reader) const {
        const std::vector<Heard>& heard = reader.HeardSoFar();
        for (auto it = heard.rbegin(); it != heard.rend(); ++it) {
            if (it->type != QAccessible::Focus || it->object != list) continue;
            // The text is the one sent with the event, but the headers are looked up in the table
            // as it stands now.
            QAccessibleInterface* cell = CScreenReader::Table(list)->cellAt(it->row, it->column);
            if (cell == nullptr) return {QStringLiteral("<no cell>"), {}, {}};
            QAccessibleTableCellInterface* place = cell->tableCellInterface();
            const QList<QAccessibleInterface*> rows = place->rowHeaderCells();
            const QList<QAccessibleInterface*> columns = place->columnHeaderCells();
            return {it->text, rows.size() == 1 ? rows[0]->text(QAccessible::Name) : QStringLiteral("<none>"),
                    columns.size() == 1 ? columns[0]->text(QAccessible::Name) : QStringLiteral("<none>")};
        }
        return {QStringLiteral("<nothing told>"), {}, {}};
    }

    std::unique_ptr<QWidget> window;
    QPushButton* button = nullptr;
    CListBinary* list = nullptr;
};

TEST_F(ListBinaryReaderTest, TheOffsetLabelsAreTheTablesHeadersAndNotItsCells) {
    QAccessibleTableInterface* table = CScreenReader::Table(list);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->columnCount(), 16);
    EXPECT_EQ(table->columnDescription(0), QStringLiteral("+0"));
    EXPECT_EQ(table->columnDescription(15), QStringLiteral("+F"));
    EXPECT_EQ(table->rowDescription(1), QStringLiteral("+10"));
    EXPECT_EQ(CScreenReader::CellText(list, 0, 0), QStringLiteral("10"));
    // Row 1, column 3 is byte 16 + 3 = 19, the last one held, with the value 0x10 + 19 = 0x23. The
    // next cell exists but has no byte, hence its empty text and its state words.
    EXPECT_EQ(CScreenReader::CellText(list, 1, 3), QStringLiteral("23"));
    EXPECT_EQ(CScreenReader::CellText(list, 1, 4), QString());
    EXPECT_EQ(CScreenReader::CellStates(list, 1, 4), QStringLiteral("Outside the valid data"));
    // Every child is found again by its index, the headers with their roles.
    QAccessibleInterface* node = CScreenReader::Node(list);
    int columnHeaders = 0;
    int rowHeaders = 0;
    int cells = 0;
    for (int index = 0; index < node->childCount(); ++index) {
        QAccessibleInterface* child = node->child(index);
        ASSERT_NE(child, nullptr) << index;
        // A reader goes from child to index as well as from index to child, so both directions
        // must agree.
        EXPECT_EQ(node->indexOfChild(child), index);
        columnHeaders += child->role() == QAccessible::ColumnHeader;
        rowHeaders += child->role() == QAccessible::RowHeader;
        cells += child->role() == QAccessible::Cell;
        if (child->role() == QAccessible::Cell) {
            // Offset labels begin with a plus sign, so a cell name that does would be a label
            // passed off as a byte.
            EXPECT_FALSE(child->text(QAccessible::Name).startsWith(QLatin1Char('+'))) << index;
        }
    }
    EXPECT_EQ(columnHeaders, 16);
    EXPECT_EQ(rowHeaders, 2);
    // Two rows of 16, with the 12 cells past byte 19 counted too.
    EXPECT_EQ(cells, 32);
}

TEST_F(ListBinaryReaderTest, EveryKeyMoveIsToldAsTheFocusOfTheByteWithItsOffset) {
    struct Step {
        const char* name;
        Qt::Key key;
        int cursor;
        Told told;
    };
    // Each step starts where the one before ended, so the order matters: Down goes from 1 to 17,
    // End to the last held byte 19, and Up from there to 19 - 16 = 3.
    const Step steps[] = {
        {"Tab onto the list", Qt::Key_Tab, 0, {"10", "+00", "+0"}},
        {"Right", Qt::Key_Right, 1, {"11", "+00", "+1"}},
        {"Down", Qt::Key_Down, 17, {"21", "+10", "+1"}},
        {"End", Qt::Key_End, 19, {"23", "+10", "+3"}},
        {"Up", Qt::Key_Up, 3, {"13", "+00", "+3"}},
        {"Left", Qt::Key_Left, 2, {"12", "+00", "+2"}},
        {"Home", Qt::Key_Home, 0, {"10", "+00", "+0"}},
    };
    CScreenReader reader;
    for (const Step& step : steps) {
        // Without this, a move that tells nothing would be judged by the focus event of the step
        // before.
        reader.Forget();
        // The first key goes to the button, which has the focus; once Tab has moved it, the same
        // call reaches the list.
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_TRUE(list->hasFocus()) << step.name;
        EXPECT_EQ(list->GetCurCell(), step.cursor) << step.name;
        // There is no waiting here, so the event has to be sent before keyClick returns.
        const Told told = LastFocusTold(reader);
        EXPECT_EQ(told.text, step.told.text) << step.name;
        EXPECT_EQ(told.rowHeader, step.told.rowHeader) << step.name;
        EXPECT_EQ(told.columnHeader, step.told.columnHeader) << step.name;
        // The event and the tree are two sources for a reader; the child found as focused must be
        // the byte just told.
        QAccessibleInterface* focused = CScreenReader::Node(list)->focusChild();
        ASSERT_NE(focused, nullptr) << step.name;
        EXPECT_TRUE(focused->state().focused) << step.name;
        EXPECT_EQ(focused->text(QAccessible::Name), step.told.text) << step.name;
    }
}

// The cursor is where the keys are, not a choice: neither its byte nor its row reads as chosen.
TEST_F(ListBinaryReaderTest, TheCursorCellIsFocusedButNothingReadsAsChosen) {
    // Tab puts the cursor on byte 0, and Right then moves it to byte 1.
    QTest::keyClick(button, Qt::Key_Tab);
    QTest::keyClick(list, Qt::Key_Right);
    ASSERT_EQ(list->GetCurCell(), 1);
    QAccessibleInterface* focused = CScreenReader::Node(list)->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->state().focused);
    EXPECT_FALSE(focused->state().selected);
    EXPECT_FALSE(focused->state().selectable);
    QAccessibleTableInterface* table = CScreenReader::Table(list);
    EXPECT_EQ(table->selectedRows(), QList<int>());
    EXPECT_EQ(table->selectedCellCount(), 0);
    for (int row = 0; row < table->rowCount(); ++row) EXPECT_FALSE(table->isRowSelected(row)) << row;
}

TEST_F(ListBinaryReaderTest, ATypedByteIsToldAsTheNewNameOfItsCell) {
    QTest::keyClick(button, Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus());
    // Made after the Tab, so that what it records comes from the typing.
    CScreenReader reader;
    QTest::keyClick(list, Qt::Key_A);
    QTest::keyClick(list, Qt::Key_5);
    const std::vector<Heard>& heard = reader.HeardSoFar();
    // Searches the whole record, because storing the byte also moves the cursor and the focus
    // event for that is recorded too.
    const bool renamed = std::any_of(heard.begin(), heard.end(), [this](const Heard& h) {
        return h.type == QAccessible::NameChanged && h.object == list && h.row == 0 && h.column == 0 &&
               h.text == QStringLiteral("A5");
    });
    EXPECT_TRUE(renamed);
    // The second digit stores 0xA5 in byte 0 and moves on to byte 1, which still holds 0x11.
    EXPECT_EQ(LastFocusTold(reader).text, QStringLiteral("11"));
}

}  // namespace
