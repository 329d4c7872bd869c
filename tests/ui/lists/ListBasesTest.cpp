/*
 * Checks the list classes by painting them into images and reading pixels back, by comparing their
 * geometry with computed positions, and by counting signals after simulated input. The fixture
 * gives each test a fresh, shown list without columns, and the test adds the columns and rows it
 * needs. The tests of single cells and marks hand the list a painter on a small image of their own
 * and end that painter before they read the pixels. RecordingList notes each bit cell and then
 * lets the real painter draw it, so positions and colours can be checked from one call.
 */
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <vector>

#include "ui/framework/lists/CListHeadr.h"
#include "ui/framework/lists/COwnerDrw_List.h"
#include "ui/kit/GuiTest.h"

namespace {

const QColor kWhite(Qt::white);
const QColor kBlack(Qt::black);

// Compares channel by channel with the bound included: at the default tolerance 100 and 112 are
// near, 100 and 113 are not.
bool Near(const QColor& a, const QColor& b, int tolerance = 12) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The dark pixels on the middle line of a cell.
int DarkPixels(const QImage& image, const QRect& cell) {
    // Lightness runs from 0 to 255, so black text counts and a white or light ground does not.
    // Only strokes that cross the middle line are seen, and the cell's last column is left out,
    // since QRect::right() is that column itself.
    int dark = 0;
    for (int x = cell.left(); x < cell.right(); ++x)
        dark += QColor(image.pixel(x, cell.center().y())).lightness() < 100;
    return dark;
}

// A list whose rows are painted by the default painter, with the bit painter recorded.
class RecordingList : public COwnerDrw_List {
public:
    struct BitCell {
        QRect rect;
        int bit;
    };
    std::vector<BitCell> bitCells;

protected:
    void DrawBitCell(const ListDrawItem& item, const QRect& rect, int bit, const ListCellArea& source,
                     uint32_t word) override {
        bitCells.push_back({rect, bit});
        COwnerDrw_List::DrawBitCell(item, rect, bit, source, word);
    }
};

class ListBasesTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        list = std::make_unique<RecordingList>();
        list->resize(420, 240);
        list->show();
        // Lets the pending show and layout events run, so that sizes read by the tests are those
        // of the shown list.
        QApplication::processEvents();
    }
    void TearDown() override {
        list->hide();
        GuiTest::TearDown();
    }
    QImage Grab() { return list->grab().toImage(); }
    // Cell rectangles are in viewport coordinates, so they are looked up in this image; the one
    // from Grab() also holds the header and the frame.
    QImage GrabViewport() { return list->viewport()->grab().toImage(); }

    std::unique_ptr<RecordingList> list;
    const std::vector<ListColumnDef> columns{
        {0.5, QStringLiteral("Name")}, {0.25, QStringLiteral("Value")}, {0.25, QStringLiteral("Unit")}};
};

TEST_F(ListBasesTest, HeadingsAreLightGreenWithCentredTitles) {
    list->SetupColumns(columns.data(), 3);
    const QImage image = Grab();
    CListHeadr* header = list->Header();
    const QRect headerArea = header->geometry();
    for (int column = 0; column < 3; ++column) {
        // The section's position is relative to the header, so the header's own left edge is added
        // to reach the image of the whole list.
        const int left = headerArea.left() + header->sectionViewportPosition(column);
        const QRect section(left, headerArea.top(), header->sectionSize(column), headerArea.height());
        EXPECT_EQ(QColor(image.pixel(section.left() + 3, section.top() + 3)), CListHeadr::kBackground)
            << column;
        // The title's dark pixels are centred in the section.
        int minX = section.right();
        // The two bounds start crossed over, minX at the right edge and maxX at the left. A
        // section without a dark pixel leaves them so and fails the check below, instead of
        // yielding a centre that looks plausible.
        int maxX = section.left();
        for (int y = section.top() + 1; y < section.bottom() - 1; ++y) {
            // The margins keep the section's edges out of the scan, where a dark dividing line
            // would shift the measured centre.
            for (int x = section.left() + 1; x < section.right() - 3; ++x) {
                if (QColor(image.pixel(x, y)).lightness() < 100) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
            }
        }
        ASSERT_LT(minX, maxX) << "no title drawn in column " << column;
        // For a section 100 pixels wide that starts at 0, the expected centre is (100 - 2) / 2 =
        // 49. A title reaching from 30 to 70 has its centre at 50 and passes.
        EXPECT_NEAR((minX + maxX) / 2.0, section.left() + (section.width() - 2) / 2.0, 3.0) << column;
    }
}

TEST_F(ListBasesTest, ColumnWidthsAreFractionsOfTheClientWidthRefittedAndRetitled) {
    list->SetupColumns(columns.data(), 3);
    const int client = list->ClientWidth();
    ASSERT_GT(client, 0);
    // Widths are cut down to whole pixels, not rounded: a client width of 333 would give 166 for
    // the fraction 0.5 and 83 for 0.25.
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(list->GetColumnWidth(column), static_cast<int>(client * columns[column].dWidthFraction));

    list->resize(333, 240);
    QApplication::processEvents();
    list->FitColumnWidths();
    const int narrower = list->ClientWidth();
    // If the client width had not changed, the comparison below would pass even without a refit.
    ASSERT_NE(narrower, client);
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(list->GetColumnWidth(column), static_cast<int>(narrower * columns[column].dWidthFraction));

    const std::vector<ListColumnDef> japanese{
        {0.5, QStringLiteral("名前")}, {0.25, QStringLiteral("値")}, {0.25, QStringLiteral("単位")}};
    // No count is passed, so the array must hold a title for each column the list already has.
    list->SetColumnTitles(japanese.data());
    EXPECT_EQ(list->GetColumnHeading(0), QStringLiteral("名前"));
    EXPECT_EQ(list->GetColumnHeading(2), QStringLiteral("単位"));
}

TEST_F(ListBasesTest, SetItemCountToGrowsWithBlankRowsAndKeepsAnEqualCount) {
    list->SetupColumns(columns.data(), 3);
    list->SetItemCountTo(3);
    ASSERT_EQ(list->GetItemCount(), 3);
    // A new row's text is a single space, not an empty string.
    for (int row = 0; row < 3; ++row) EXPECT_EQ(list->GetItemText(row, 0), QStringLiteral(" "));
    list->SetItemText(1, 1, QStringLiteral("kept"));
    // Asking for the count the list already has must not rebuild its rows, or the text just
    // written would be lost.
    list->SetItemCountTo(3);
    EXPECT_EQ(list->GetItemText(1, 1), QStringLiteral("kept"));
    list->SetItemCountTo(1);
    EXPECT_EQ(list->GetItemCount(), 1);
}

TEST_F(ListBasesTest, AListWithoutColumnsCountsNoneAndDrawsNothing) {
    list->SetItemCountTo(3);
    EXPECT_EQ(list->GetColumnCount(), 0);
    const QImage image = GrabViewport();
    // ASSERT stops at the first wrong pixel, where EXPECT could report one failure for each pixel
    // of the image.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_EQ(QColor(image.pixel(x, y)), kWhite) << x << "," << y;
}

TEST_F(ListBasesTest, DefaultPainterCentresTextsAndFillsTheHighlightRow) {
    list->SetupColumns(columns.data(), 3);
    list->SetRowHeight(24);
    list->SetItemCountTo(2);
    list->SetItemText(0, 1, QStringLiteral("MMM"));
    list->SetHighlightRow(1);
    const QImage image = GrabViewport();
    const QRect highlighted = list->GetCellRect(1, 2);
    // The sample lies two pixels inside the left edge of a cell that holds only a space, so it
    // shows the row's fill and no text.
    EXPECT_EQ(QColor(image.pixel(highlighted.left() + 2, highlighted.center().y())),
              COwnerDrw_List::kHighlightRow);
    const QRect text = list->GetCellRect(0, 1);
    int dark = 0;
    for (int x = text.left(); x < text.right(); ++x)
        dark += QColor(image.pixel(x, text.center().y())).lightness() < 100;
    EXPECT_GT(dark, 0);
    // White this close to the left edge shows that the text is not set to the left, and also that
    // the highlight stays out of row 0.
    EXPECT_EQ(QColor(image.pixel(text.left() + 2, text.center().y())), kWhite);
}

TEST_F(ListBasesTest, AListThatIsNotOwnerDrawnShowsItsItemTextsAndAnOwnerDrawnBaseNothing) {
    CListCtrl_Base plain;
    plain.resize(300, 120);
    plain.show();
    QApplication::processEvents();
    plain.SetupColumns(columns.data(), 3);
    plain.SetItemCountTo(1);
    plain.SetItemText(0, 1, QStringLiteral("MMM"));
    EXPECT_GT(DarkPixels(plain.viewport()->grab().toImage(), plain.GetCellRect(0, 1)), 0);
    // The item keeps its text, but the list no longer paints it itself, and this base class draws
    // nothing in its place.
    plain.SetOwnerDraw(true);
    EXPECT_EQ(DarkPixels(plain.viewport()->grab().toImage(), plain.GetCellRect(0, 1)), 0);
    plain.hide();
}

TEST_F(ListBasesTest, ClicksKeysAndScrollStartsReachThePage) {
    list->SetupColumns(columns.data(), 3);
    list->SetRowHeight(30);
    list->SetItemCountTo(20);
    QSignalSpy clicked(list.get(), &CListCtrl_Base::itemClicked);
    QSignalSpy doubleClicked(list.get(), &CListCtrl_Base::itemDoubleClicked);
    QSignalSpy rightClicked(list.get(), &CListCtrl_Base::itemRightClicked);
    QSignalSpy scrollStarted(list.get(), &CListCtrl_Base::beginScroll);
    QSignalSpy keys(list.get(), &CListCtrl_Base::keyDown);
    const QPoint cell = list->GetCellRect(2, 1).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, cell);
    // At least one and not exactly one, because the double click is sent with presses and releases
    // of its own that may count as clicks too. Only the first report is read.
    ASSERT_GE(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 2);
    EXPECT_EQ(clicked[0][1].toInt(), 1);
    ASSERT_EQ(doubleClicked.size(), 1);
    EXPECT_EQ(doubleClicked[0][0].toInt(), 2);
    ASSERT_EQ(rightClicked.size(), 1);
    EXPECT_EQ(rightClicked[0][0].toInt(), 2);

    // Scrolling by the bar starts a scroll; rows and cells move with it.
    const QRect before = list->GetCellRect(5, 0);
    // One step of the bar is one row of 30 pixels. Row 5 moves up by 30, and the point that was
    // its centre now hits row 6.
    list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(scrollStarted.size(), 1);
    EXPECT_EQ(list->GetTopIndex(), 1);
    EXPECT_EQ(list->GetCellRect(5, 0), before.translated(0, -30));
    EXPECT_EQ(list->HitTest(before.center()), 6);
    list->EnsureVisible(19, false);
    EXPECT_TRUE(list->viewport()->rect().contains(list->GetItemRect(19)));
    // Still one: the scroll made by EnsureVisible() is not reported, only the one made through the
    // bar.
    EXPECT_EQ(scrollStarted.size(), 1);
    QTest::keyClick(list.get(), Qt::Key_Up);
    EXPECT_EQ(keys.size(), 1);
}

// What one state must look like: frame is looked for on the cell's left edge, and text is the pen
// colour left in the painter for whoever writes the cell's text.
struct StateCase {
    uint8_t state;
    QColor fill;  // invalid: the background stays
    QColor frame;
    QColor text;
};

TEST_F(ListBasesTest, FillCellByStateByTable) {
    const QColor none;
    // The states act as bits that combine. 3 is 1 + 2 and joins the red frame of 1 to the green
    // fill of 2; 18 is 16 + 2 and has the blue frame of 16 with a fill of its own. 8 overrides the
    // rest: 24 is 16 + 8 and looks just like 8.
    const StateCase cases[] = {
        {0, none, COwnerDrw_List::kGrey, kBlack},
        {1, none, COwnerDrw_List::kStateRed, kBlack},
        {2, COwnerDrw_List::kStateGreen, COwnerDrw_List::kStateGreen, kWhite},
        {3, COwnerDrw_List::kStateGreen, COwnerDrw_List::kStateRed, kWhite},
        {8, none, COwnerDrw_List::kGrey, COwnerDrw_List::kGrey},
        {16, COwnerDrw_List::kForced, COwnerDrw_List::kStateBlue, kBlack},
        {18, COwnerDrw_List::kForcedOn, COwnerDrw_List::kStateBlue, kWhite},
        {24, none, COwnerDrw_List::kGrey, COwnerDrw_List::kGrey},
    };
    for (const StateCase& c : cases) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(kWhite);
        QPainter painter(&image);
        const QRect cell(5, 5, 30, 20);
        list->FillCellByState({&painter, 0, cell}, cell, c.state);
        // Read while the painter is still active, since its state is gone after end().
        const QColor textColour = painter.pen().color();
        painter.end();
        const QColor expectedFill = c.fill.isValid() ? c.fill : kWhite;
        EXPECT_EQ(QColor(image.pixel(cell.center())), expectedFill) << int(c.state);
        EXPECT_EQ(QColor(image.pixel(cell.left(), cell.center().y())), c.frame) << int(c.state);
        // The pixel just left of the cell must keep the image's white, which shows that the frame
        // is drawn inside the rectangle.
        EXPECT_EQ(QColor(image.pixel(cell.left() - 1, cell.center().y())), kWhite) << int(c.state);
        EXPECT_EQ(textColour, c.text) << int(c.state);
    }
}

TEST_F(ListBasesTest, DrawCircleIsARoundedRectangleWhenLongAndACircleWhenNearlySquare) {
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(kWhite);
    QPainter painter(&image);
    // The sides differ by 10 pixels in the first mark and by 2 in the second, which puts them on
    // either side of the choice between the two shapes.
    const QRect tall(5, 5, 20, 30);
    const QRect square(35, 5, 20, 22);
    list->DrawCircle({&painter, 0, tall}, tall, 2);
    list->DrawCircle({&painter, 0, square}, square, 2);
    painter.end();
    const QColor green = COwnerDrw_List::kStateGreen;
    // A rounded rectangle reaches its side well above the middle, where an ellipse would not.
    EXPECT_TRUE(Near(QColor(image.pixel(tall.left() + 2, tall.top() + 8)), green));
    EXPECT_TRUE(Near(QColor(image.pixel(tall.center())), green));
    // A circle leaves its corners to the background.
    EXPECT_EQ(QColor(image.pixel(square.left() + 1, square.top() + 1)), kWhite);
    EXPECT_TRUE(Near(QColor(image.pixel(square.center())), green));
    EXPECT_TRUE(Near(QColor(image.pixel(square.left() + 2, square.center().y())), green));
}

TEST_F(ListBasesTest, MarkFacesAndTextColoursByState) {
    // A mark differs from a cell in states 8 and 24: its face is filled with the same grey as its
    // text, where a cell keeps its background.
    const struct {
        uint8_t state;
        QColor face;
        QColor text;
    } cases[] = {
        {0, kWhite, kBlack},
        {1, kWhite, kBlack},
        {2, COwnerDrw_List::kStateGreen, kWhite},
        {8, COwnerDrw_List::kGrey, COwnerDrw_List::kGrey},
        {16, COwnerDrw_List::kForced, kBlack},
        {18, COwnerDrw_List::kForcedOn, kWhite},
        {24, COwnerDrw_List::kGrey, COwnerDrw_List::kGrey},
    };
    for (const auto& c : cases) {
        QImage image(30, 30, QImage::Format_RGB32);
        // Black and not white, so that the white face of states 0 and 1 has to be painted to pass,
        // and an untouched corner can be told from it.
        image.fill(Qt::black);
        QPainter painter(&image);
        const QRect mark(5, 5, 20, 20);
        list->DrawCircle({&painter, 0, mark}, mark, c.state);
        const QColor text = painter.pen().color();
        painter.end();
        EXPECT_TRUE(Near(QColor(image.pixel(mark.center())), c.face)) << int(c.state);
        EXPECT_EQ(QColor(image.pixel(mark.left(), mark.top())), kBlack) << int(c.state);
        EXPECT_EQ(text, c.text) << int(c.state);
    }
}

TEST_F(ListBasesTest, SubCellPositionsMoveEvenCellsRightInWideCells) {
    // The step is the cell's width divided by the number of positions. 160 / 8 = 20 puts position
    // 3 at 10 + 60 = 70 and leaves position 2 unshifted at 50. 400 / 16 = 25 puts position 3 at
    // 75, while the even position 2 moves from 50 to 55.
    EXPECT_EQ(COwnerDrw_List::GetSubCellX(QRect(10, 0, 160, 20), 8, 3), 10 + 20 * 3);
    EXPECT_EQ(COwnerDrw_List::GetSubCellX(QRect(10, 0, 160, 20), 8, 2), 10 + 20 * 2);
    EXPECT_EQ(COwnerDrw_List::GetSubCellX(QRect(0, 0, 400, 20), 16, 2), 25 * 2 + 5);
    EXPECT_EQ(COwnerDrw_List::GetSubCellX(QRect(0, 0, 400, 20), 16, 3), 25 * 3);
}

TEST_F(ListBasesTest, NumberCellsForOneTwoAndFourBytes) {
    const uint8_t bytes[4] = {0x80, 0x01, 0xFF, 0x00};
    struct Case {
        int byteCount;
        int width;
        int positionsPerLine;
    };
    // One byte takes a line of 8 positions and two bytes a line of 16; four bytes take two lines
    // of 16. The steps are 200 / 8 = 25, 320 / 16 = 20 and 400 / 16 = 25 pixels.
    for (const Case c : {Case{1, 200, 8}, Case{2, 320, 16}, Case{4, 400, 16}}) {
        QImage image(c.width + 10, 60, QImage::Format_RGB32);
        image.fill(kWhite);
        QPainter painter(&image);
        const QRect cell(0, 0, c.width, 40);
        ListCellArea source;
        source.pBytes = bytes;
        source.dwByteCount = static_cast<uint32_t>(c.byteCount);
        // The list outlives each round, so what was recorded before is dropped and the count below
        // is that of this one call: 8, 16 or 32.
        list->bitCells.clear();
        list->DrawNumberCell({&painter, 0, cell}, cell, source, 0);
        painter.end();
        ASSERT_EQ(list->bitCells.size(), static_cast<size_t>(c.byteCount * 8));
        // Four bytes split the height of 40 into two lines of 20, and bits from 16 up go on the
        // lower one. Bit 18 then has its top at 20 and, as 18 % 16 is 2, the same left edge as bit
        // 2.
        const int subHeight = c.byteCount > 2 ? 40 - 20 : 40;
        for (const auto& bitCell : list->bitCells) {
            EXPECT_EQ(bitCell.rect.top(), bitCell.bit >= 16 ? subHeight : 0)
                << c.byteCount << " bit " << bitCell.bit;
            EXPECT_EQ(bitCell.rect.left(),
                      COwnerDrw_List::GetSubCellX(cell, c.positionsPerLine, bitCell.bit % 16));
            EXPECT_EQ(bitCell.rect.height(), subHeight);
            EXPECT_EQ(bitCell.rect.width(), list->DigitExtent().width());
        }
        if (c.byteCount == 4) {
            // Worked out here as 25 * 2 + 5 = 55, because the loop above compares the position
            // with GetSubCellX() and would not notice a change in that function.
            EXPECT_EQ(list->bitCells[2].rect.left(), (400 / 16) * 2 + 5);
            // Bit 0 is set (state 2 box, green), bit 1 is not.
            const QRect set = list->bitCells[0].rect;
            const QRect clear = list->bitCells[1].rect;
            EXPECT_EQ(QColor(image.pixel(set.left() + 5, set.center().y() - 4)), COwnerDrw_List::kStateGreen);
            EXPECT_NE(QColor(image.pixel(clear.left() + 5, clear.center().y() - 4)),
                      COwnerDrw_List::kStateGreen);
        }
    }
}

}  // namespace
