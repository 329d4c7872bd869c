/*
 * Tests the owner-drawn parameter list, largely by its pixels: a test fills rows, grabs the
 * viewport as an image and compares colours at points worked out from the cell rectangles. Besides
 * its cell texts a row carries a row info, which says whether it is shown, a group header, a
 * button and active, and in which state its button is. Other tests drive the mouse or call
 * OnRowClick and read the state back. InitTable has to make the rows before SetRowInfo can reach
 * them.
 */
#include <QApplication>
#include <QImage>
#include <QTest>
#include <memory>
#include <vector>

#include "ui/iolink/IoddDeviceCnfListClass.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/WaitUntil.h"

namespace {

constexpr int kRowHeight = 30;
constexpr int kSetValue = 3;
const QColor kWhite(Qt::white);

// amber is the expected result, not an input: Fill writes only the three texts.
struct RowCase {
    const char* access;
    const char* current;
    const char* set;
    bool amber;
};

class IoddDeviceCnfListTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        list = std::make_unique<IoddDeviceCnfListClass>();
        list->resize(700, 400);
        list->show();
        QApplication::processEvents();
        const std::vector<ListColumnDef> columns{{0.2, QStringLiteral("Name")},          {0.05, QStringLiteral("R/W")},
                                                 {0.3, QStringLiteral("Current value")}, {0.3, QStringLiteral("Set value")},
                                                 {0.05, QStringLiteral("Status")},       {0.05, QStringLiteral("Unit")}};
        list->SetupColumns(columns.data(), 6);
        list->SetRowHeight(kRowHeight);
        list->SetOwnerDraw(true);
    }
    void TearDown() override {
        list->hide();
        GuiTest::TearDown();
    }
    // Rows as the menu page writes them: shown, active unless told, state normal.
    void Fill(const std::vector<RowCase>& rows) {
        list->InitTable(static_cast<int>(rows.size()));
        list->SetIoddLayout();
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            // The flags are shown, group header, button and active, followed by the button state
            // and the row.
            list->SetRowInfo(true, false, false, true, IoddDeviceCnfListClass::kButtonNormal, row);
            list->SetCellText(row, 0, QStringLiteral("Param %1").arg(row));
            list->SetCellText(row, 1, QString::fromLatin1(rows[row].access));
            list->SetCellText(row, 2, QString::fromLatin1(rows[row].current));
            list->SetCellText(row, kSetValue, QString::fromLatin1(rows[row].set));
        }
    }
    // Grabs the viewport and not the whole widget, so that cell rectangles can be used directly as
    // image coordinates.
    QImage Grab() { return list->viewport()->grab().toImage(); }
    // A point of the cell away from its text (texts start at the left edge).
    static QPoint FacePoint(const QRect& cell) { return {cell.right() - 4, cell.top() + 4}; }
    QColor FaceColour(const QImage& image, int row) {
        return image.pixel(FacePoint(list->GetCellRect(row, kSetValue)));
    }
    // Takes the pixel one column inside the right edge at mid-height. FacePoint lies three columns
    // further in and so misses the frame.
    QColor FrameColour(const QImage& image, int row) {
        const QRect cell = list->GetCellRect(row, kSetValue);
        return image.pixel(cell.right() - 1, cell.center().y());
    }
    // The darkest pixel of a cell: the colour of its text's full strokes.
    QColor DarkestIn(const QImage& image, int row, int column) {
        const QRect cell = list->GetCellRect(row, column);
        // Starts at white, so a cell without text gives white. Smoothed edges of letters are
        // lighter than full strokes and lose the comparison.
        QColor darkest = kWhite;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor pixel = image.pixel(x, y);
                if (pixel.lightness() < darkest.lightness()) darkest = pixel;
            }
        return darkest;
    }
    void MakeButtonRow(int row, int state) { list->SetRowInfo(true, false, true, true, state, row); }

    std::unique_ptr<IoddDeviceCnfListClass> list;
};

TEST_F(IoddDeviceCnfListTest, OnlyAChangedRwSetValueIsAmber) {
    // Amber needs both an rw row and a set value unlike the current one. The last case counts as
    // changed although its current value is still empty.
    const std::vector<RowCase> cases{{"rw", "Fast", "Slow", true},  {"rw", "Fast", "Fast", false},
                                     {"ro", "Fast", "Slow", false}, {"wo", "", "Slow", false},
                                     {"", "1", "2", false},         {"rw", "", "12.3456", true}};
    Fill(cases);
    const QImage image = Grab();
    for (int row = 0; row < static_cast<int>(cases.size()); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(FaceColour(image, row), cases[row].amber ? CSetList::kAmber : kWhite);
        EXPECT_EQ(image.pixel(FacePoint(list->GetCellRect(row, 2))), kWhite.rgb());
        // IsCellUnchanged is the reverse of amber in this column, so an ro row with Fast and Slow
        // still counts as unchanged. In the current value column it gives false for each of these
        // rows.
        EXPECT_EQ(list->IsCellUnchanged(row, kSetValue), !cases[row].amber);
        EXPECT_FALSE(list->IsCellUnchanged(row, 2));
    }
}

TEST_F(IoddDeviceCnfListTest, InactiveRowsDrawEveryTextLightGrey) {
    // Equal values keep the cells from turning amber, so the darkest pixel comes from the text.
    // Row 0 stays active as the control.
    Fill({{"rw", "WWWWWW", "WWWWWW", false}, {"rw", "WWWWWW", "WWWWWW", false}});
    list->SetRowInfo(true, false, false, false, IoddDeviceCnfListClass::kButtonNormal, 1);
    const QImage image = Grab();
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(column);
        EXPECT_LT(DarkestIn(image, 0, column).lightness(), 60);
        EXPECT_EQ(DarkestIn(image, 1, column), IoddDeviceCnfListClass::kInactiveText);
    }
}

TEST_F(IoddDeviceCnfListTest, ButtonCellFollowsHoverPressReleaseAndRefresh) {
    Fill({{"rw", "", "Teach", false}, {"rw", "", "Reset", false}});
    MakeButtonRow(0, IoddDeviceCnfListClass::kButtonNormal);
    MakeButtonRow(1, IoddDeviceCnfListClass::kButtonNormal);
    const QPoint inButton = list->GetCellRect(1, kSetValue).center();

    QImage image = Grab();
    EXPECT_EQ(FaceColour(image, 1), IoddDeviceCnfListClass::kFace);
    EXPECT_EQ(FrameColour(image, 1), IoddDeviceCnfListClass::kNormalFrame);

    QTest::mouseMove(list->viewport(), inButton);
    EXPECT_TRUE(WaitUntil([this] { return list->HoverRow() == 1; })) << "hover row " << list->HoverRow();
    image = Grab();
    EXPECT_EQ(FaceColour(image, 1), IoddDeviceCnfListClass::kHoverFace);
    EXPECT_EQ(FrameColour(image, 1), IoddDeviceCnfListClass::kHoverFrame);
    EXPECT_EQ(FaceColour(image, 0), IoddDeviceCnfListClass::kFace);

    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, inButton);
    image = Grab();
    EXPECT_EQ(FaceColour(image, 1), IoddDeviceCnfListClass::kPressedFace);
    EXPECT_EQ(FrameColour(image, 1), IoddDeviceCnfListClass::kPressedFrame);

    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, inButton);
    image = Grab();
    // The pointer is still over the button, yet the face is the normal one and just the frame
    // tells that it was released. This lasts until the row info is written again.
    EXPECT_EQ(FaceColour(image, 1), IoddDeviceCnfListClass::kFace);
    EXPECT_EQ(FrameColour(image, 1), IoddDeviceCnfListClass::kReleasedFrame);

    MakeButtonRow(1, IoddDeviceCnfListClass::kButtonNormal);
    image = Grab();
    EXPECT_EQ(FaceColour(image, 1), IoddDeviceCnfListClass::kFace);
    EXPECT_EQ(FrameColour(image, 1), IoddDeviceCnfListClass::kNormalFrame);
}

TEST_F(IoddDeviceCnfListTest, PressOutsideTheSetValueColumnLeavesTheButton) {
    Fill({{"rw", "", "Teach", false}});
    MakeButtonRow(0, IoddDeviceCnfListClass::kButtonNormal);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->GetCellRect(0, 2).center());
    EXPECT_EQ(list->RowInfo(0)->nButtonState, IoddDeviceCnfListClass::kButtonNormal);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, list->GetCellRect(0, 2).center());
    EXPECT_EQ(list->RowInfo(0)->nButtonState, IoddDeviceCnfListClass::kButtonNormal);
}

TEST_F(IoddDeviceCnfListTest, RowInfoPastTheRowsAndClicksBesideEveryRowChangeNothing) {
    Fill({{"rw", "1", "2", true}, {"ro", "3", "3", false}});
    MakeButtonRow(1, IoddDeviceCnfListClass::kButtonNormal);
    const QImage before = Grab();
    // With two rows, 2 is the first index past the end. The flags differ from those of the real
    // rows, so a write that landed on one of them would change the picture.
    list->SetRowInfo(false, true, false, false, IoddDeviceCnfListClass::kButtonPressed, 2);
    list->SetRowInfo(false, true, false, false, IoddDeviceCnfListClass::kButtonPressed, 200);
    EXPECT_EQ(list->RowInfo(2), nullptr);
    EXPECT_EQ(Grab(), before);

    int clicked = 0;
    // A click below the rows is still signalled. OnRowClick must then refuse and leave both
    // outputs alone, which the start values 0 and -7 show.
    QObject::connect(list.get(), &CListCtrl_Base::itemClicked, [&](int row, int, const QPoint&) {
        int buttonRow = 0;
        int dataRow = -7;
        EXPECT_FALSE(list->OnRowClick(row, &buttonRow, &dataRow));
        EXPECT_EQ(buttonRow, 0);
        EXPECT_EQ(dataRow, -7);
        ++clicked;
    });
    // 40 pixels below the last row is more than one row height of 30, so the point is clear of the
    // rows but in the button's column.
    const QPoint beside(list->GetCellRect(1, kSetValue).center().x(), list->GetItemRect(1).bottom() + 40);
    QTest::mouseMove(list->viewport(), beside);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, beside);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(list->HoverRow(), -1);
    EXPECT_EQ(list->RowInfo(1)->nButtonState, IoddDeviceCnfListClass::kButtonNormal);
    EXPECT_EQ(Grab(), before);
}

TEST_F(IoddDeviceCnfListTest, RowClickTellsTheDataRowAndWhetherItIsAButton) {
    Fill({{"rw", "1", "2", true}, {"rw", "", "Teach", false}});
    MakeButtonRow(1, IoddDeviceCnfListClass::kButtonNormal);
    int buttonRow = 0;
    int dataRow = -1;
    EXPECT_TRUE(list->OnRowClick(0, &buttonRow, &dataRow));
    EXPECT_EQ(buttonRow, 0);
    EXPECT_EQ(dataRow, 0);
    EXPECT_TRUE(list->OnRowClick(1, &buttonRow, &dataRow));
    EXPECT_EQ(buttonRow, 1);
    EXPECT_EQ(dataRow, 1);
    EXPECT_FALSE(list->OnRowClick(2, &buttonRow, &dataRow));
    EXPECT_FALSE(list->OnRowClick(-1, &buttonRow, &dataRow));
}

// The menu page makes no group headers; the list still opens and closes a group on a click.
TEST_F(IoddDeviceCnfListTest, AGroupHeaderClosesAndOpensItsRows) {
    Fill({{"", "", "", false}, {"rw", "1", "2", true}, {"rw", "3", "3", false}, {"", "", "", false}});
    // Rows 0 and 3 become headers; rows 1 and 2 belong to the first.
    list->SetRowInfo(false, true, false, true, IoddDeviceCnfListClass::kButtonNormal, 0);
    list->SetRowInfo(false, true, false, true, IoddDeviceCnfListClass::kButtonNormal, 3);
    int buttonRow = 0;
    int dataRow = -1;
    EXPECT_FALSE(list->OnRowClick(0, &buttonRow, &dataRow));
    EXPECT_EQ(list->GetItemCount(), 2);
    // With rows 1 and 2 folded away, visible row 1 is data row 3, so the two numberings must not
    // be mixed.
    EXPECT_EQ(list->DataRowOf(1), 3);
    // The closed group still counts as changed, because its row 1 goes from 1 to 2.
    EXPECT_FALSE(list->IsGroupUnchanged(0, kSetValue));
    EXPECT_FALSE(list->OnRowClick(0, &buttonRow, &dataRow));
    EXPECT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(dataRow, -1);
}

TEST_F(IoddDeviceCnfListTest, BaseRowWordsAndAListWithoutColumnsMakeNoRows) {
    Fill({{"rw", "1", "2", true}});
    list->SetRowAttr(0x000100, 0);
    EXPECT_EQ(list->RowInfo(0)->byGroupHeader, 0);
    EXPECT_EQ(list->GetItemCount(), 1);

    // No SetupColumns here: without columns InitTable(5) makes no rows at all, and row info for
    // row 0 finds nothing to write to.
    IoddDeviceCnfListClass bare;
    bare.InitTable(5);
    EXPECT_EQ(bare.RowCount(), 0);
    EXPECT_EQ(bare.GetItemCount(), 0);
    bare.SetRowInfo(true, false, false, true, IoddDeviceCnfListClass::kButtonNormal, 0);
    EXPECT_EQ(bare.RowInfo(0), nullptr);
}

TEST_F(IoddDeviceCnfListTest, RebuildingRowsDropsTheOldOnes) {
    Fill({{"rw", "1", "2", true}, {"rw", "1", "2", true}, {"rw", "1", "2", true}});
    list->InitTable(1);
    EXPECT_EQ(list->GetItemCount(), 1);
    // The new row takes over nothing from the old row 0: its text is blank and byShown is 0 until
    // SetRowInfo is called, though the list already counts it as an item.
    EXPECT_EQ(list->GetCellText(0, 2), QString());
    EXPECT_EQ(list->RowInfo(0)->byShown, 0);
    list->InitTable(0);
    EXPECT_EQ(list->GetItemCount(), 0);
}

}  // namespace
