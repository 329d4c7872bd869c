/*
 * Checks the I/O memory page: a unit list with a total row, and one byte image each for inputs and
 * outputs. ShowStation loads a small station and shows the page; the tests then click, hover, load
 * further lines or move a fake clock. Selecting a unit frames its bytes in the images. Frames and
 * colours are not asked from the page but read from a recording of what the lists draw, so a test
 * sees the same as the user.
 */
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QTest>
#include <vector>

#include "ui/framework/lists/CListBinary.h"
#include "ui/kit/CDrawnTexts.h"
#include "ui/kit/CFakeClockScope.h"
#include "ui/pages/CManifoldListCtl.h"
#include "ui/pages/CProcessImageList.h"
#include "ui/pages/CTabIOMem.h"
#include "ui/texts/CLanguage.h"
#include "ui/texts/LoadStringById.h"
#include "PageStations.h"
#include "PageTestHost.h"

namespace {

using namespace PageStations;

// Looks a text up by its id in the language set at the time of the call.
QString Text(unsigned id) {
    QString text;
    return LoadStringById(text, id);
}

class IoMemoryTest : public PageTestHost<CTabIOMem> {
protected:
    // A terminal, then units of 2, 0 and 4 input bytes (the second with 2 output bytes).
    void ShowStation(std::initializer_list<std::string> more = {}) {
        // The unit order fixes which bytes belong to which unit: of the six input bytes, unit 1
        // owns 0 and 1 and unit 3 owns 2 to 5, while both output bytes are unit 2's. List rows
        // follow as terminal 0, units 1 to 3 and the total in row 4.
        ASSERT_TRUE(Load({UnitOrderLine({kEtherCat, kInput16, kOutput16, kAnalogIn2}),
                          ProcessDataLine({0xA1, 0xA2}, {0x11, 0x12, 0x21, 0x22, 0x23, 0x24})}));
        // Loaded separately, after the units are known, since these lines refer to them by number.
        ASSERT_TRUE(Load(more));
        Show();
        page->UpdateView();
    }
    void ClickRow(int row) {
        CManifoldListCtl* list = page->UnitList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->GetItemRect(row).center());
    }
    // The bytes of the image framed in blue.
    std::vector<int> Marked(bool input) {
        CListBinary& list = *page->ImageList(input);
        CDrawnTexts drawn(list.viewport()->size());
        drawn.Render(*list.viewport());
        std::vector<int> marked;
        // Looks at the first 16 bytes only, which is one line of the image and more than this
        // station fills.
        for (int index = 0; index < 16; ++index) {
            // The + 1 steps over the heading row and the heading column: byte 5 is in row 1,
            // column 6.
            const QRect cell = list.GetCellRect(index / 16 + 1, index % 16 + 1);
            for (const CDrawnTexts::Fill& fill : drawn.Fills())
                if (fill.colour == CListBinary::kRangeFrame && fill.rect.toRect().top() == cell.top() &&
                    fill.rect.toRect().left() == cell.left() && fill.rect.width() == cell.width()) {
                    // A byte is listed once, however many fills match its cell.
                    marked.push_back(index);
                    break;
                }
        }
        return marked;
    }
};

TEST_F(IoMemoryTest, TotalsCountsAndTheThirdUnitsFrame) {
    ShowStation();
    CManifoldListCtl& list = *page->UnitList();
    ASSERT_EQ(list.GetItemCount(), 5);
    EXPECT_EQ(list.GetItemText(1, 0), "01");
    EXPECT_EQ(list.GetItemText(1, 1), "KS-VKGZK16K");
    EXPECT_EQ(list.GetItemText(3, 3), "  4");
    EXPECT_EQ(list.GetItemText(4, 2), Text(290));
    // The totals add up the units: 2 + 0 + 4 input bytes and 2 output bytes.
    EXPECT_EQ(list.GetItemText(4, 3), "  6");
    EXPECT_EQ(list.GetItemText(4, 4), "  2");
    EXPECT_EQ(page->CountLabel(true)->text(), "6 byte");
    EXPECT_EQ(page->CountLabel(false)->text(), "2 byte");

    ClickRow(3);
    EXPECT_EQ(list.SelectedRow(), 3);
    // Unit 2 has no input bytes, so unit 3 starts right after the two of unit 1.
    EXPECT_EQ(Marked(true), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_TRUE(Marked(false).empty());

    ClickRow(4);  // the total row
    // A click on the total row leaves the selection and its frame as they were.
    EXPECT_EQ(list.SelectedRow(), 3);
    EXPECT_EQ(Marked(true), (std::vector<int>{2, 3, 4, 5}));

    ClickRow(2);
    // Unit 2 has only outputs; the frame of the unit selected before must disappear from the input
    // image.
    EXPECT_TRUE(Marked(true).empty());
    EXPECT_EQ(Marked(false), (std::vector<int>{0, 1}));

    page->NotifyState(0, 1);
    EXPECT_EQ(list.SelectedRow(), CManifoldListCtl::kNoRow);
    EXPECT_TRUE(Marked(true).empty());
    EXPECT_TRUE(Marked(false).empty());
}

TEST_F(IoMemoryTest, ForcingAndErrorColumns) {
    ShowStation({ForceLine(1, true, {0x00, 0x00}, {0x00, 0x00}), ForceLine(2, false, {0x00, 0x00}, {0x00, 0x10}),
                 ForceLine(3, true, {0, 0, 0, 0}, {0, 0, 0, 0}), UnitStatusLine(3, 0x0001),
                 "CMD=1020,UNIT=03,CH=00,DATA=0001;0000"});
    CManifoldListCtl& list = *page->UnitList();
    EXPECT_EQ(list.GetItemText(1, 6), "");
    // One set bit among the unit's force bytes is enough for the column to show forcing; units 1
    // and 3 sent zeros only and stay blank.
    EXPECT_EQ(list.GetItemText(2, 6), Text(113));
    EXPECT_EQ(list.GetItemText(3, 6), "");
    EXPECT_EQ(list.GetItemText(3, 5), Text(127));
    EXPECT_EQ(list.GetItemText(2, 5), "");
}

TEST_F(IoMemoryTest, ForcedInputBitShowsForcing) {
    ShowStation({ForceLine(3, true, {0, 0, 0, 1}, {0, 0, 0, 1})});
    EXPECT_EQ(page->UnitList()->GetItemText(3, 6), Text(113));
    EXPECT_EQ(page->UnitList()->GetItemText(1, 6), "");
}

// The row under the mouse is tracked without a button pressed; the total row is never hovered.
TEST_F(IoMemoryTest, HoverFollowsTheMouseOverUnitRows) {
    ShowStation();
    CManifoldListCtl& list = *page->UnitList();
    QTest::mouseMove(list.viewport(), list.GetItemRect(2).center());
    EXPECT_EQ(list.HoverRow(), 2);
    QTest::mouseMove(list.viewport(), list.GetItemRect(4).center());
    // Going from a unit row to the total also clears the hover the unit had.
    EXPECT_EQ(list.HoverRow(), CManifoldListCtl::kNoRow);
}

// Every heading and every text of the unit list fits its column, in each language.
TEST_F(IoMemoryTest, HeadingsAndTextsFitTheirColumnsInEveryLanguage) {
    ShowStation();
    CManifoldListCtl& list = *page->UnitList();
    const QFontMetrics metrics(list.font());
    for (const int language : {0x0009, 0x0011, 0x20004}) {
        // The language is set before the page is told of it, and widths are measured only after
        // both, since headings and texts change with it.
        GetLanguageHolder().SetUiLanguage(language);
        page->NotifyState(1, language);
        page->UpdateView();
        int total = 0;
        for (int column = 0; column < list.GetColumnCount(); ++column) {
            const int width = list.GetColumnWidth(column);
            total += width;
            // Blanks around a heading are not counted, whereas the item texts are measured with
            // theirs.
            EXPECT_LT(metrics.horizontalAdvance(list.GetColumnHeading(column).trimmed()), width)
                << language << " heading " << column;
            for (int row = 0; row < list.GetItemCount(); ++row)
                EXPECT_LT(metrics.horizontalAdvance(list.GetItemText(row, column)), width)
                    << language << " " << list.GetItemText(row, column).toStdString();
        }
        // Room is left for the vertical scroll bar that more units bring.
        EXPECT_LE(total, list.ClientWidth() - list.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    }
    // The language setting outlives this test, so the first one is put back for the tests that
    // follow. The loop uses EXPECT only, so a failure there still reaches this line.
    GetLanguageHolder().SetUiLanguage(0x0009);
}

// The colour the first byte of the image is drawn in.
QColor FirstByteColour(CListBinary& list) {
    CDrawnTexts drawn(list.viewport()->size());
    drawn.Render(*list.viewport());
    const QRect cell = list.GetCellRect(1, 1);
    for (const CDrawnTexts::Text& text : drawn.Texts())
        if (cell.contains(text.position.toPoint())) return text.colour;
    // An invalid colour equals neither black nor grey, so a byte that was not drawn fails either
    // check.
    return QColor();
}

// Both images turn grey once the process data have not been refreshed for longer than the hub's
// limit, and black again with the next readable process-data reply; the headings stay black.
TEST_F(IoMemoryTest, ImagesNotRefreshedForAWhileAreGreyUntilTheNextReading) {
    // Set up before the station is loaded, so that the first reading already falls under the fake
    // time.
    CFakeClockScope clock(5000);
    ShowStation();
    for (const bool input : {true, false}) EXPECT_EQ(FirstByteColour(*page->ImageList(input)), QColor(Qt::black));

    // One millisecond past the limit, the smallest step that counts as longer.
    clock.Advance(DataFreshness::kStaleAfterMs + 1);
    page->UpdateView();
    for (const bool input : {true, false}) {
        CProcessImageList& list = *page->ImageList(input);
        EXPECT_TRUE(list.AreValuesOld());
        EXPECT_EQ(FirstByteColour(list), CProcessImageList::kOldValueText) << input;
        CDrawnTexts drawn(list.viewport()->size());
        drawn.Render(*list.viewport());
        for (const CDrawnTexts::Text& text : drawn.Texts()) {
            if (list.GetCellRect(0, 1).contains(text.position.toPoint())) {
                EXPECT_EQ(text.colour, QColor(Qt::black)) << "a heading";
            }
        }
    }

    // The bytes are the same as before: the new reply alone turns the images black, not a changed
    // value.
    ASSERT_TRUE(Load({ProcessDataLine({0xA1, 0xA2}, {0x11, 0x12, 0x21, 0x22, 0x23, 0x24})}));
    page->UpdateView();
    for (const bool input : {true, false}) EXPECT_EQ(FirstByteColour(*page->ImageList(input)), QColor(Qt::black));
}

}  // namespace
