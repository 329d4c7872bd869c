/*
 * Drives a CSetList through its own calls and simulated mouse moves, then checks return values and
 * single pixels of a picture of its viewport. The table is filled by data row, while clicks, texts
 * and cell rectangles go by list row, so the two numbers part as soon as a closed group hides its
 * items. The fixture makes a new five column list for each test, and the test fills it, acts and
 * grabs a new picture where colours or marks matter. The last test swaps in a subclass that
 * records which overridden methods are reached.
 */
#include <QApplication>
#include <QImage>
#include <QTest>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/framework/lists/CSetList.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/WaitUntil.h"

namespace {

// Row attributes as used here: kShown puts a row in the list without any group, kGroupHeader makes
// it a header, and 0 leaves an item row out of the list until its header is clicked.
constexpr uint32_t kShown = 0x000001;
constexpr uint32_t kGroupHeader = 0x000100;
constexpr int kGroups = 4;
constexpr int kItems = 5;
constexpr int kRowHeight = 40;
const QColor kWhite(Qt::white);

// The channel page's table: 4 groups (channels 0 to 3) of 5 items, all groups closed.
void FillChannelTable(CSetList& list) {
    // Each group takes 6 data rows, its header first, so the 4 groups fill 24 rows with headers at
    // 0, 6, 12 and 18. Item 3 of group 2 is row 12 + 1 + 2 = 15.
    list.InitTable(kGroups * (kItems + 1));
    for (int group = 0; group < kGroups; ++group) {
        const int header = group * (kItems + 1);
        list.SetCellText(header, 1, QString::number(group));
        list.SetRowAttr(kGroupHeader, header);
        for (int item = 0; item < kItems; ++item) {
            const int row = header + 1 + item;
            list.SetCellText(row, 0, QString::asprintf("%2d", item + 1));
            list.SetCellText(row, 1, QString::number(group));
            list.SetCellText(row, 2, QStringLiteral("Item %1").arg(item + 1));
            // Current and set value start out equal, so nothing counts as changed until a test
            // alters one of them.
            list.SetCellText(row, 3, QStringLiteral("OFF"));
            list.SetCellText(row, 4, QStringLiteral("OFF"));
            list.SetRowAttr(0, row);
        }
    }
}

class SetListTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        MakeList(std::make_unique<CSetList>());
    }
    void TearDown() override {
        list->hide();
        GuiTest::TearDown();
    }
    void MakeList(std::unique_ptr<CSetList> made) {
        list = std::move(made);
        list->resize(600, 500);
        const std::vector<ListColumnDef> columns{{0.09, QStringLiteral("NO.")},
                                                 {0.1, QStringLiteral("CH")},
                                                 {0.37, QStringLiteral("Label")},
                                                 {0.2, QStringLiteral("Current value")},
                                                 {0.2, QStringLiteral("Set value")}};
        // Showing the list and running its events first lets the new size take effect before the
        // columns are set up.
        list->show();
        QApplication::processEvents();
        list->SetupColumns(columns.data(), 5);
        list->SetRowHeight(kRowHeight);
    }
    QImage Grab() { return list->viewport()->grab().toImage(); }
    // Reads the cell 4 pixels in from its top right corner. The image must be grabbed after the
    // last change, because the rectangle is the list's present one.
    QColor CellColour(const QImage& image, int row, int column) {
        const QRect cell = list->GetCellRect(row, column);
        return image.pixel(cell.right() - 4, cell.top() + 4);
    }
    // The group mark's square of a row and the two probes that tell its shapes apart.
    bool ArrowAt(const QImage& image, int row) {
        // For a 40 pixel row the square is 24 high, so the probes sit at (3, 12) and (20, 20) from
        // its top left. The closed group's arrow is dark at the first and light at the second.
        const QRect square = list->GetItemRect(row).adjusted(8, 8, -8, -8);
        const int h = square.height();
        return QColor(image.pixel(square.left() + 3, square.top() + h / 2)).lightness() < 60 &&
               QColor(image.pixel(square.left() + h - 4, square.top() + h - 4)).lightness() > 200;
    }
    // The open group's mark gives the opposite readings at the same two points, so a plain white
    // row fails both this and ArrowAt.
    bool CornerAt(const QImage& image, int row) {
        const QRect square = list->GetItemRect(row).adjusted(8, 8, -8, -8);
        const int h = square.height();
        return QColor(image.pixel(square.left() + 3, square.top() + h / 2)).lightness() > 200 &&
               QColor(image.pixel(square.left() + h - 4, square.top() + h - 4)).lightness() < 60;
    }
    bool Click(int listRow) {
        int element = -1;
        int item = -1;
        return list->OnRowClick(listRow, &element, &item);
    }

    std::unique_ptr<CSetList> list;
};

TEST_F(SetListTest, GroupsOpenAndCloseWithTheirMarks) {
    FillChannelTable(*list);
    ASSERT_EQ(list->GetItemCount(), 4);
    QImage image = Grab();
    for (int row = 0; row < 4; ++row) EXPECT_TRUE(ArrowAt(image, row)) << row;

    // A header click gives false and adds the group's 5 items: the header stays at list row 1, its
    // items take rows 2 to 6, and group 2 moves from row 2 to row 7.
    EXPECT_FALSE(Click(1));
    ASSERT_EQ(list->GetItemCount(), 9);
    image = Grab();
    EXPECT_TRUE(CornerAt(image, 1));
    EXPECT_TRUE(ArrowAt(image, 0));
    EXPECT_TRUE(ArrowAt(image, 7));
    EXPECT_EQ(list->GetCellText(2, 2), QStringLiteral("Item 1"));
    EXPECT_EQ(list->GetCellText(6, 2), QStringLiteral("Item 5"));

    EXPECT_FALSE(Click(1));
    EXPECT_EQ(list->GetItemCount(), 4);
}

TEST_F(SetListTest, ChangedValueTurnsItsClosedGroupAmberAndOnlyItsCellWhenOpen) {
    FillChannelTable(*list);
    list->SetCellText(2 * (kItems + 1) + 3, 4, QStringLiteral("ON"));  // group 2, item 3
    QImage image = Grab();
    // A closed header stands in for its hidden items: one set value that differs from its current
    // value colours it.
    EXPECT_EQ(CellColour(image, 2, 2), CSetList::kAmber);
    EXPECT_EQ(CellColour(image, 1, 2), kWhite);

    Click(2);
    image = Grab();
    EXPECT_EQ(CellColour(image, 2, 2), kWhite);
    // Once the group is open its header is white again and its items lie at list rows 3 to 7, so
    // item 3 is at 3 + 2 = 5.
    for (int row = 3; row <= 7; ++row) {
        const bool changed = row == 5;
        EXPECT_EQ(CellColour(image, row, 4), changed ? CSetList::kAmber : kWhite) << row;
        EXPECT_EQ(CellColour(image, row, 3), kWhite) << row;
        EXPECT_EQ(CellColour(image, row, 2), kWhite) << row;
    }
}

TEST_F(SetListTest, HoverFillFollowsTheMouse) {
    FillChannelTable(*list);
    ASSERT_TRUE(WaitUntilExposed(list.get()));
    QTest::mouseMove(list->viewport(), list->GetCellRect(2, 2).center());
    EXPECT_EQ(list->HoverRow(), 2);
    QImage image = Grab();
    EXPECT_EQ(CellColour(image, 2, 2), COwnerDrw_List::kForced);
    EXPECT_EQ(CellColour(image, 1, 2), kWhite);
    QTest::mouseMove(list->viewport(), list->GetCellRect(0, 2).center());
    EXPECT_EQ(list->HoverRow(), 0);
    image = Grab();
    EXPECT_EQ(CellColour(image, 0, 2), COwnerDrw_List::kForced);
    EXPECT_EQ(CellColour(image, 2, 2), kWhite);
}

TEST_F(SetListTest, SetCellTextRefusesFullCellsAndUnchangedTexts) {
    FillChannelTable(*list);
    // A cell takes at most 127 characters. The last of these three calls is refused as unchanged,
    // which also shows that the refused 128 characters left the cell alone.
    EXPECT_TRUE(list->SetCellText(1, 2, QString(127, QLatin1Char('x'))));
    EXPECT_FALSE(list->SetCellText(1, 2, QString(128, QLatin1Char('y'))));
    EXPECT_FALSE(list->SetCellText(1, 2, QString(127, QLatin1Char('x'))));
    EXPECT_FALSE(list->SetCellText(kGroups * (kItems + 1), 0, QStringLiteral("past the rows")));
    EXPECT_FALSE(list->SetCellText(0, 5, QStringLiteral("past the columns")));
}

TEST_F(SetListTest, RowNumbersReadBlankPaddedAndEmptyTexts) {
    list->InitTable(2);
    list->SetRowAttr(kShown, 0);
    list->SetRowAttr(kShown, 1);
    // Numbers in the first column count from 1 and may be padded with a blank, so " 3" gives item
    // 2, while the empty channel text gives element 0.
    list->SetCellText(0, 0, QStringLiteral(" 3"));
    int element = -1;
    int item = -1;
    ASSERT_TRUE(list->GetRowNumbers(0, &element, &item));
    EXPECT_EQ(item, 2);
    EXPECT_EQ(element, 0);
    EXPECT_FALSE(list->GetRowNumbers(2, &element, &item));
    EXPECT_FALSE(list->GetRowNumbers(-1, &element, &item));
}

TEST_F(SetListTest, RowsPastTheShownRowsGiveTheEmptyText) {
    FillChannelTable(*list);
    // 24 data rows, 4 shown: rows 4 to 23 lie inside the table but outside the row map.
    for (int row = 4; row < kGroups * (kItems + 1); ++row) {
        EXPECT_EQ(list->GetCellText(row, 1), QString()) << row;
        int element = -1;
        int item = -1;
        EXPECT_FALSE(list->OnRowClick(row, &element, &item)) << row;
        EXPECT_FALSE(list->GetRowNumbers(row, &element, &item)) << row;
    }
    EXPECT_EQ(list->GetCellText(3, 1), QStringLiteral("3"));
}

TEST_F(SetListTest, IoddLayoutAnswersTheDataRowAndColoursNoCell) {
    list->InitTable(3);
    for (int row = 0; row < 3; ++row) {
        list->SetRowAttr(kShown, row);
        list->SetCellText(row, 3, QStringLiteral("1"));
        list->SetCellText(row, 4, QStringLiteral("2"));
    }
    list->SetIoddLayout();
    // The -7 is a marker that must survive, since in this layout a click fills in the item alone.
    // The differing values 1 and 2 would turn the set value cell amber in the plain layout.
    int element = -7;
    int item = -1;
    EXPECT_TRUE(list->OnRowClick(2, &element, &item));
    EXPECT_EQ(item, 2);
    EXPECT_EQ(element, -7);
    const QImage image = Grab();
    for (int row = 0; row < 3; ++row) EXPECT_EQ(CellColour(image, row, 4), kWhite) << row;
}

TEST_F(SetListTest, LastRowGroupHeaderDrawsTheClosedArrow) {
    list->InitTable(2);
    list->SetRowAttr(kShown, 0);
    // A header in the last row has no item after it, so the click has nothing to open and the
    // count stays at 2.
    list->SetRowAttr(kGroupHeader, 1);
    EXPECT_TRUE(ArrowAt(Grab(), 1));
    EXPECT_FALSE(Click(1));
    EXPECT_EQ(list->GetItemCount(), 2);
}

// A parameter list that overrides the slots, as the IO-Link list does.
class OverridingList : public CSetList {
public:
    std::set<std::string> calls;

    bool OnRowClick(int, int*, int* itemIndex) override {
        calls.insert("OnRowClick");
        *itemIndex = 42;
        return true;
    }
    void DrawValueCellBack(const ListDrawItem&, int) override { calls.insert("DrawValueCellBack"); }
    void RebuildRowMap() override {
        calls.insert("RebuildRowMap");
        CSetList::RebuildRowMap();
    }
    void OnMouseMove(Qt::MouseButtons buttons, int x, int y) override {
        calls.insert("OnMouseMove");
        CSetList::OnMouseMove(buttons, x, y);
    }
    bool IsGroupUnchanged(int, int) override {
        calls.insert("IsGroupUnchanged");
        return true;
    }
    void ClearTable() override {
        calls.insert("ClearTable");
        CSetList::ClearTable();
    }
};

TEST_F(SetListTest, OverriddenSlotsAreCalledThroughTheBase) {
    // The list takes ownership; this plain pointer is kept to read the record and is valid only
    // while the fixture holds the object.
    auto* overriding = new OverridingList;
    MakeList(std::unique_ptr<CSetList>(overriding));
    CSetList& base = *list;
    base.InitTable(2);
    base.SetRowAttr(kGroupHeader, 0);
    base.SetRowAttr(kShown, 1);
    int element = 0;
    int item = 0;
    EXPECT_TRUE(base.OnRowClick(0, &element, &item));
    EXPECT_EQ(item, 42);
    ASSERT_TRUE(WaitUntilExposed(list.get()));
    QTest::mouseMove(list->viewport(), list->GetCellRect(1, 2).center());
    Grab();
    // The sets must be equal, so the test also fails if drawing asks IsGroupUnchanged about this
    // header, whose item row is already shown.
    EXPECT_EQ(overriding->calls, (std::set<std::string>{"ClearTable", "RebuildRowMap", "OnRowClick",
                                                        "OnMouseMove", "DrawValueCellBack"}));
}

}  // namespace
