/*
 * Opens a channel picker for various unit ids and works its painted list by mouse, push buttons,
 * keyboard and accessibility tree, then checks the mask it yields. The unit id is set before the
 * dialog runs and decides how many cells the list has. Cells are not widgets: their hit areas come
 * from painting, so Run repaints the list before a test's own steps look one up. A selection can
 * be read in two forms, as the list's bit bytes and as the dialog's mask with bit n for channel n,
 * and the tests compare the two.
 */
#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "ui/dialogs/CSelectCHDlg.h"
#include "ui/dialogs/CSelectCHList.h"
#include "ui/dialogs/HostedDialogTest.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/CScreenReader.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"

namespace {

constexpr uint32_t kIolinkMaster = 0xC3000000;  // 8 ports
constexpr uint32_t kDigital16 = 0x24000000;
// The list shows 8 cells for this id although it stands for 4 channels. Select all ticks only the
// first four, giving 0x0F, while a click on cell 6 is still taken and gives 0x40.
constexpr uint32_t kAnalog4 = 0x42000000;
constexpr uint32_t kDigital32 = 0x25000000;
// This id and the next have more channels than the mask has bits; the list shows 32 cells for
// them, and select all gives 0xFFFFFFFF.
constexpr uint32_t kCount64 = 0x26000000;
constexpr uint32_t kCount255 = 0x27000000;

class SelectChannelDialogTest : public HostedDialogTest {
protected:
    // Runs the dialog with its list painted, so that its cells have their hit areas.
    int Run(CSelectCHDlg& dialog, std::function<void()> duringRun) {
        // The dialog is captured by reference, which holds because the modal run ends before this
        // function returns.
        return RunFromHost(dialog, [&dialog, duringRun] {
            // repaint() paints at once, where update() would only queue it, so the hit areas exist
            // before duringRun asks for them.
            dialog.List()->repaint();
            duringRun();
        });
    }
    static QPoint CellCentre(CSelectCHDlg& dialog, int channel) {
        for (const CSelectCHList::HitArea& area : dialog.List()->HitAreas())
            if (area.channel == channel) return area.rect.center();
        // An unknown channel fails the test but does not stop it: the caller goes on with the
        // point (0, 0).
        ADD_FAILURE() << "no cell " << channel;
        return {};
    }
    static void ClickCell(CSelectCHDlg& dialog, int channel) {
        QTest::mouseClick(dialog.List(), Qt::LeftButton, {}, CellCentre(dialog, channel));
    }
    static void Press(CSelectCHDlg& dialog, int buttonId) { UserClick(dialog.Button(buttonId)); }
};

// The bit bytes run from the high channels to the low ones. Cell 9 of 16 gives the mask 1 << 9 =
// 0x200, and the first byte holds channels 8 to 15, so it reads 0x02. With 8 cells there is one
// byte, equal to the mask.
TEST_F(SelectChannelDialogTest, CellsAndClicksGiveTheMaskAndTheBitBytes) {
    const struct {
        const char* name;
        uint32_t unit;
        size_t cells;
        std::function<void(CSelectCHDlg&)> act;
        uint32_t mask;
        uint8_t firstBitByte;
    } cases[] = {
        {"IO-Link master, select all", kIolinkMaster, 8, [](CSelectCHDlg& d) { Press(d, CSelectCHDlg::kSelectAllId); }, 0xFF, 0xFF},
        {"16 points, cell 9", kDigital16, 16, [](CSelectCHDlg& d) { ClickCell(d, 9); }, 0x200, 0x02},
        {"4 channels, cell 6", kAnalog4, 8, [](CSelectCHDlg& d) { ClickCell(d, 6); }, 0x40, 0x40},
        {"4 channels, select all", kAnalog4, 8, [](CSelectCHDlg& d) { Press(d, CSelectCHDlg::kSelectAllId); }, 0x0F, 0x0F},
        {"32 points, select all", kDigital32, 32, [](CSelectCHDlg& d) { Press(d, CSelectCHDlg::kSelectAllId); }, 0xFFFFFFFF, 0xFF},
        {"64 channels, select all", kCount64, 32, [](CSelectCHDlg& d) { Press(d, CSelectCHDlg::kSelectAllId); }, 0xFFFFFFFF, 0xFF},
        {"255 channels, select all", kCount255, 32, [](CSelectCHDlg& d) { Press(d, CSelectCHDlg::kSelectAllId); }, 0xFFFFFFFF, 0xFF},
        {"16 points, cell 3 twice", kDigital16, 16,
         [](CSelectCHDlg& d) {
             ClickCell(d, 3);
             // The second click takes the tick back: 0x8 becomes 0.
             ClickCell(d, 3);
         },
         0, 0},
        {"32 points, cell 31 then deselect", kDigital32, 32,
         [](CSelectCHDlg& d) {
             ClickCell(d, 31);
             // Read while the dialog is still open, so the mask has to follow the clicks without
             // waiting for OK. Cell 31 is the top bit, 1 << 31, hence the unsigned literal.
             EXPECT_EQ(d.GetSelectedMask(), 0x80000000u);
             Press(d, CSelectCHDlg::kDeselectId);
         },
         0, 0},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, because a kept one would open with the previous case's
        // ticks.
        CSelectCHDlg dialog(&m_host);
        dialog.SetUnitId(c.unit);
        EXPECT_EQ(Run(dialog,
                      [&] {
                          EXPECT_EQ(dialog.List()->HitAreas().size(), c.cells) << c.name;
                          c.act(dialog);
                          // The list is read before OK, while it is on screen; the mask is read
                          // again after the run.
                          EXPECT_EQ(dialog.List()->BitBytes()[0], c.firstBitByte) << c.name;
                          UserClick(dialog.Button(CSelectCHDlg::kOkId));
                      }),
                  IDOK)
            << c.name;
        EXPECT_EQ(dialog.GetSelectedMask(), c.mask) << c.name;
        // Holds for the 64 and 255 channel ids too, whose channel count has to be cut to what the
        // dialog can show.
        EXPECT_LE(dialog.ChannelCount(), CSelectCHDlg::kMaxChannels) << c.name;
    }
}

TEST_F(SelectChannelDialogTest, AKeptInstanceOpensWithItsLastSelection) {
    // One instance is run twice: the first run ticks cells 0 and 9, the second only looks and
    // cancels.
    CSelectCHDlg dialog(&m_host);
    dialog.SetUnitId(kDigital16);
    Run(dialog, [&] {
        ClickCell(dialog, 0);
        ClickCell(dialog, 9);
        UserClick(dialog.Button(CSelectCHDlg::kOkId));
    });
    EXPECT_EQ(Run(dialog,
                  [&] {
                      // Channel 9 is bit 1 of the first byte, and channel 0 is bit 0 of the
                      // second, since the high channels come first.
                      EXPECT_EQ(dialog.List()->BitBytes()[0], 0x02);
                      EXPECT_EQ(dialog.List()->BitBytes()[1], 0x01);
                      UserClick(dialog.Button(CSelectCHDlg::kCancelId));
                  }),
              IDCANCEL);
    // 0x200 for cell 9 plus 0x001 for cell 0; cancelling the second run does not clear it.
    EXPECT_EQ(dialog.GetSelectedMask(), 0x201u);
}

TEST_F(SelectChannelDialogTest, TheHandShowsOverTheCellsAndTheButtons) {
    CSelectCHDlg dialog(&m_host);
    dialog.SetUnitId(kIolinkMaster);
    Run(dialog, [&] {
        CSelectCHList* list = dialog.List();
        QTest::mouseMove(list, CellCentre(dialog, 5));
        EXPECT_EQ(list->GetHoverChannel(), 5);
        EXPECT_EQ(list->cursor().shape(), Qt::PointingHandCursor);
        // Three pixels in from the bottom right corner lies outside the cells, so leaving a cell
        // must reset both the hover channel and the cursor shape.
        QTest::mouseMove(list, QPoint(list->width() - 3, list->height() - 3));
        EXPECT_EQ(list->GetHoverChannel(), CSelectCHList::kNoChannel);
        EXPECT_NE(list->cursor().shape(), Qt::PointingHandCursor);
        for (int id : {CSelectCHDlg::kOkId, CSelectCHDlg::kCancelId, CSelectCHDlg::kDeselectId, CSelectCHDlg::kSelectAllId})
            EXPECT_EQ(dialog.Button(id)->cursor().shape(), Qt::PointingHandCursor) << id;
        UserClick(dialog.Button(CSelectCHDlg::kCancelId));
    });
}

TEST_F(SelectChannelDialogTest, TheConnectionEndingCancelsWithTheMaskAsItWas) {
    CSelectCHDlg dialog(&m_host);
    dialog.SetUnitId(kDigital16);
    Run(dialog, [&] {
        ClickCell(dialog, 2);
        UserClick(dialog.Button(CSelectCHDlg::kOkId));
    });
    EXPECT_EQ(Run(dialog,
                  [&] {
                      // Neither of these two notifications may close the dialog; only the (0, 0)
                      // below ends it, and as a Cancel.
                      dialog.NotifyState(1, 0x11);
                      dialog.NotifyState(0, 1);
                      EXPECT_TRUE(dialog.Window()->isVisible());
                      dialog.NotifyState(0, 0);
                  }),
              IDCANCEL);
    EXPECT_EQ(dialog.GetSelectedMask(), 0x4u);
}

// A keyboard user reaches the list with Tab (here Shift+Tab from "Deselect") and ticks ports with the arrow
// keys and Space; a screen reader hears the list by its heading and each port as a tick box.
TEST_F(SelectChannelDialogTest, TheListIsReachedByTabAndItsCellsAreTickedByKeys) {
    // The cursor starts at 0 and a line holds 16 cells. In the 32 point case Right goes to 1, Down
    // to 17 and Space sets 0x20000; Up returns to 1 and Space adds 0x2, giving 0x20002. At the
    // ends the cursor stays put: Left at 0 and Right at 7 do nothing, so the two ticks make 0x81.
    const struct {
        const char* name;
        uint32_t unit;
        std::vector<Qt::Key> keys;
        uint32_t mask;
        int cursor;
    } cases[] = {
        {"IO-Link master, port 2", kIolinkMaster, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Space}, 0x4, 2},
        {"IO-Link master, last port, twice", kIolinkMaster, {Qt::Key_End, Qt::Key_Space, Qt::Key_Space}, 0, 7},
        {"IO-Link master, stops at the ends", kIolinkMaster, {Qt::Key_Left, Qt::Key_Space, Qt::Key_End, Qt::Key_Right, Qt::Key_Space}, 0x81, 7},
        {"32 points, down to the second line", kDigital32, {Qt::Key_Right, Qt::Key_Down, Qt::Key_Space, Qt::Key_Up, Qt::Key_Space}, 0x20002, 1},
        {"16 points, one line: Down stays", kDigital16, {Qt::Key_Down, Qt::Key_Space}, 0x1, 0},
    };
    for (const auto& c : cases) {
        CSelectCHDlg dialog(&m_host);
        dialog.SetUnitId(c.unit);
        EXPECT_EQ(Run(dialog,
                      [&] {
                          CSelectCHList* list = dialog.List();
                          // Nothing is ticked yet, so the click serves to put the focus on the
                          // button just after the list, from where Shift+Tab goes back to it.
                          UserClick(dialog.Button(CSelectCHDlg::kDeselectId));
                          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
                          ASSERT_EQ(QApplication::focusWidget(), list) << c.name;
                          for (Qt::Key key : c.keys) QTest::keyClick(list, key);
                          EXPECT_EQ(list->CursorChannel(), c.cursor) << c.name;

                          QAccessibleInterface* node = QAccessible::queryAccessibleInterface(list);
                          ASSERT_NE(node, nullptr);
                          EXPECT_EQ(node->role(), QAccessible::List) << c.name;
                          EXPECT_EQ(node->text(QAccessible::Name), list->Heading()) << c.name;
                          // Checked on its own, because two empty texts would pass the comparison
                          // above.
                          EXPECT_FALSE(node->text(QAccessible::Name).isEmpty()) << c.name;
                          ASSERT_EQ(node->childCount(), list->CellCount()) << c.name;
                          QAccessibleInterface* focused = node->focusChild();
                          ASSERT_NE(focused, nullptr) << c.name;
                          EXPECT_EQ(focused->text(QAccessible::Name), QString::number(c.cursor)) << c.name;
                          EXPECT_TRUE(focused->state().focused) << c.name;
                          // Each cell is compared with its mask bit, so a tick reported on the
                          // wrong channel fails too, and indexOfChild must undo child.
                          for (int channel = 0; channel < node->childCount(); ++channel) {
                              QAccessibleInterface* cell = node->child(channel);
                              EXPECT_EQ(cell->role(), QAccessible::CheckBox) << c.name;
                              EXPECT_EQ(cell->state().checked, ((c.mask >> channel) & 1u) != 0) << c.name << " " << channel;
                              EXPECT_EQ(node->indexOfChild(cell), channel) << c.name;
                          }
                          // The arrow keys stay inside the list, but Tab has to lead out of it, or
                          // a keyboard user would be held there.
                          QTest::keyClick(list, Qt::Key_Tab);
                          EXPECT_NE(QApplication::focusWidget(), list) << c.name;
                          UserClick(dialog.Button(CSelectCHDlg::kOkId));
                      }),
                  IDOK)
            << c.name;
        EXPECT_EQ(dialog.GetSelectedMask(), c.mask) << c.name;
    }
}

// A screen reader follows the cursor and the ticks: each move is a focus event on the cell, each
// tick a change of its checked state.
TEST_F(SelectChannelDialogTest, MovesAndTicksAreToldToAScreenReader) {
    CSelectCHDlg dialog(&m_host);
    dialog.SetUnitId(kIolinkMaster);
    CScreenReader reader;
    const QObject* list = nullptr;
    Run(dialog, [&] {
        // Kept only to compare addresses after the run; it is not dereferenced once the dialog has
        // ended.
        list = dialog.List();
        TabTo(dialog.List());
        // Drops what was announced while the dialog opened and the focus moved in, leaving just
        // the two keys below.
        reader.Forget();
        QTest::keyClick(dialog.List(), Qt::Key_Right);
        QTest::keyClick(dialog.List(), Qt::Key_Space);
        UserClick(dialog.Button(CSelectCHDlg::kCancelId));
    });
    std::vector<std::pair<QAccessible::Event, QString>> told;
    // Events of other objects, such as the Cancel button clicked at the end, are left out, and the
    // order of the list's own events is kept.
    for (const CScreenReader::Heard& heard : reader.HeardSoFar())
        if (heard.object == list) told.emplace_back(heard.type, heard.text);
    EXPECT_EQ(told, (std::vector<std::pair<QAccessible::Event, QString>>{{QAccessible::Focus, QStringLiteral("1")},
                                                                         {QAccessible::StateChanged, QStringLiteral("1")}}));
}

}  // namespace
