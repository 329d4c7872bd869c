/*
 * Checks that the forced-I/O page can be worked with the keyboard alone: walking the cells,
 * stepping a point and editing an analog channel. Each test opens a unit, tabs to the edit list,
 * sends keys to the focused widget and then asks the list which cell it frames. The effect on the
 * data is read from the unit's force block, which holds all values first and then all masks, and
 * from the calls the hub recorded.
 */
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdint>
#include <vector>

#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/pages/CForceList.h"
#include "ForcedIoFixture.h"

namespace {

// A point or channel of the edit list: its index on its side.
struct Cell {
    uint32_t index;
    bool input;
    bool operator==(const Cell& other) const { return index == other.index && input == other.input; }
};

// The keys on the IO column's cell, beside the points.
constexpr Cell kLabelCell{UINT32_MAX, false};

// GoogleTest uses this to print a cell when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Cell& cell) {
    if (cell == kLabelCell) return out << "the IO cell";
    return out << (cell.input ? "in " : "out ") << cell.index;
}

// The forced-I/O page driven by the keyboard alone: nothing is clicked.
class ForcedIoKeyboardTest : public ForcedIoFixture {
protected:
    CForceList* List() { return Page().EditList(); }
    // A key to whatever has the focus in the page's window.
    void Press(Qt::Key key) {
        // Without an active window no widget has the focus, and focusWidget would return null.
        if (!Page().Window()->isActiveWindow()) {
            Page().Window()->activateWindow();
            ASSERT_TRUE(WaitUntilActive(Page().Window()));
        }
        QTest::keyClick(QApplication::focusWidget(), key);
        // Painting records where the cells lie, so Current would compare stale rectangles without
        // it.
        List()->viewport()->repaint();
    }
    // The point or channel the list frames as its current cell, or the IO cell.
    Cell Current() {
        // Finds the cell by comparing rectangles, with the IO cell, row 0 and column 0, tried
        // first because it is not among the cell areas.
        const QRect framed = List()->CurrentCellRect();
        if (framed == List()->GetCellRect(0, 0)) return kLabelCell;
        for (const ForceCellArea& area : List()->GetCellAreas())
            if (area.rect == framed) return {area.index, area.isInput != 0};
        // The empty Cell returned next equals output point 0, so the failure has to be recorded
        // here.
        ADD_FAILURE() << "the current cell is no point or channel";
        return {};
    }
};

TEST_F(ForcedIoKeyboardTest, TabReachesTheEditListAndTheKeysWalkItsCellsLineByLine) {
    struct Step {
        Qt::Key key;
        Cell cell;
    };
    const struct {
        const char* name;
        uint8_t unit;
        Cell first;
        std::vector<Step> steps;
    } cases[] = {
        {"two lines of output points",
         kOutput32,
         {0, false},
         {{Qt::Key_Right, {1, false}},
          {Qt::Key_Down, {17, false}},
          {Qt::Key_Down, {17, false}},
          {Qt::Key_Up, {1, false}},
          {Qt::Key_Up, {1, false}},
          {Qt::Key_End, {31, false}},
          {Qt::Key_Right, {31, false}},
          {Qt::Key_Home, {0, false}},
          {Qt::Key_Left, kLabelCell},
          {Qt::Key_Down, kLabelCell},
          {Qt::Key_Left, kLabelCell},
          {Qt::Key_Right, {0, false}},
          {Qt::Key_PageDown, {16, false}},
          {Qt::Key_Left, {15, false}},
          {Qt::Key_Right, {16, false}},
          {Qt::Key_PageUp, {0, false}}}},
        {"inputs above outputs",
         kInOut8,
         {0, true},
         {{Qt::Key_Right, {1, true}},
          {Qt::Key_Down, {1, false}},
          {Qt::Key_Right, {2, false}},
          {Qt::Key_Up, {2, true}},
          {Qt::Key_End, {7, false}},
          {Qt::Key_Home, {0, true}},
          {Qt::Key_Down, {0, false}},
          {Qt::Key_Left, {7, true}}}},
        {"analog channels on one line",
         kAnalogIn4,
         {0, true},
         {{Qt::Key_Right, {1, true}},
          {Qt::Key_Down, {1, true}},
          {Qt::Key_PageDown, {1, true}},
          {Qt::Key_End, {3, true}},
          {Qt::Key_Up, {3, true}},
          {Qt::Key_Home, {0, true}}}},
        {"a disabled channel is no stop",
         kAnalogIn2,
         {0, true},
         {{Qt::Key_Right, {0, true}},
          {Qt::Key_End, {0, true}},
          {Qt::Key_Left, kLabelCell},
          {Qt::Key_Right, {0, true}}}},
    };
    for (const auto& c : cases) {
        Open(c.unit);
        // Reached by Tab, not by setting the focus, so the list's place in the tab order is
        // checked too.
        TabTo(List());
        EXPECT_EQ(Current(), c.first) << c.name;
        for (const Step& step : c.steps) {
            Press(step.key);
            // Down and Up keep the column, 1 to 17 on lines of 16, and stay put at the last or
            // first line. Left and Right run on across lines, 16 to 15, and from outputs back to
            // inputs.
            EXPECT_EQ(Current(), step.cell) << c.name << ", key " << QTest::toString(step.key);
            EXPECT_TRUE(List()->hasFocus()) << c.name;
        }
        // Open cleared the calls, so this covers the whole walk.
        EXPECT_TRUE(hub.CallsStartingWith("SetUnitData").empty()) << c.name << ": moving forces nothing";
    }
}

TEST_F(ForcedIoKeyboardTest, EnterAndF2StepTheCurrentPointAsAClickDoes) {
    Open(kOutput32);
    TabTo(List());
    // Point 18 is bit 2 of byte 1 (the block is most significant byte first).
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}) Press(key);
    ASSERT_EQ(Current(), (Cell{18, false}));
    // Three presses make a full round: forced to 0 (mask set, value clear), forced to 1 (both
    // set), not forced (both clear). Return and Enter are separate keys in Qt, the latter on the
    // keypad.
    const struct {
        Qt::Key key;
        uint8_t value;
        uint8_t mask;
    } steps[] = {{Qt::Key_Return, 0x00, 0x04}, {Qt::Key_F2, 0x04, 0x04}, {Qt::Key_Enter, 0x00, 0x00}};
    for (const auto& step : steps) {
        Press(step.key);
        const Bytes block = Block(kOutput32, false);
        ASSERT_EQ(block.size(), 8u);
        EXPECT_EQ(block, (Bytes{0, step.value, 0, 0, 0, step.mask, 0, 0})) << QTest::toString(step.key);
        EXPECT_EQ(Current(), (Cell{18, false}));
        EXPECT_TRUE(List()->hasFocus());
    }

    // On the IO cell beside the points, Enter and F2 force nothing.
    for (Qt::Key key : {Qt::Key_Home, Qt::Key_Left}) Press(key);
    ASSERT_EQ(Current(), kLabelCell);
    hub.ClearCalls();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_F2, Qt::Key_Enter}) {
        Press(key);
        EXPECT_EQ(Current(), kLabelCell) << QTest::toString(key);
    }
    EXPECT_TRUE(hub.CallsStartingWith("SetUnitData").empty());
    EXPECT_EQ(Block(kOutput32, false), (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ForcedIoKeyboardTest, EnterOpensAChannelsEditorEnterWritesAndEscapeLeavesItUnwritten) {
    Open(kAnalogIn4);
    TabTo(List());
    Press(Qt::Key_Right);
    Press(Qt::Key_Return);
    QLineEdit* editor = Page().Editor();
    ASSERT_TRUE(editor->isVisible());
    ASSERT_TRUE(editor->hasFocus());
    EXPECT_EQ(Page().EditTarget().index, 1u);
    TypeInto(editor, QStringLiteral("12AB"));
    CommitWithEnter(editor);
    EXPECT_FALSE(editor->isVisible());
    Bytes block = Block(kAnalogIn4, true);
    // Four channels of two bytes give 8 bytes of values and then 8 of masks. Channel 1 has its
    // value at bytes 2 and 3, high byte first, and its mask at 10 and 11; a forced channel's mask
    // is 0xFFFF.
    ASSERT_EQ(block.size(), 16u);
    EXPECT_EQ(block[2] << 8 | block[3], 0x12AB);
    EXPECT_EQ(block[8 + 2] << 8 | block[8 + 3], 0xFFFF);
    // The keys go on in the list the value was entered in.
    EXPECT_TRUE(List()->hasFocus());
    Press(Qt::Key_Right);
    EXPECT_EQ(Current(), (Cell{2, true}));

    Press(Qt::Key_F2);
    ASSERT_TRUE(editor->hasFocus());
    EXPECT_EQ(Page().EditTarget().index, 2u);
    TypeInto(editor, QStringLiteral("7FFF"));
    // Cleared after typing, so a write caused by Escape would be the only one found.
    hub.ClearCalls();
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    // Escape must close the editor only, not the window around it.
    EXPECT_TRUE(Page().Window()->isVisible());
    EXPECT_TRUE(hub.CallsStartingWith("SetUnitData").empty());
    block = Block(kAnalogIn4, true);
    // Channel 2 was never written: its value at bytes 4 and 5 and its mask at 12 and 13 are still
    // zero.
    EXPECT_EQ(block[4] << 8 | block[5], 0);
    EXPECT_EQ(block[8 + 4] << 8 | block[8 + 5], 0);
    EXPECT_TRUE(List()->hasFocus());
    Press(Qt::Key_Left);
    EXPECT_EQ(Current(), (Cell{1, true}));
}

}  // namespace
