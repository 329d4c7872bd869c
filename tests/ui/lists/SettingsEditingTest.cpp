/*
 * Checks how the settings page shows values and how a click, typed text and a commit turn into
 * bytes of the unit's image. The tests open a page, find a setting's row, click its value cell,
 * type or choose, and then compare the edited bytes, the message boxes and the number of unit
 * writes. At most one row is in edit at a time, and the edit row is -1 when there is none. Values
 * that are refused must leave the bytes unchanged and close the editor all the same.
 */
#include <QAbstractItemView>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <string>

#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserTyping.h"
#include "ui/lists/SettingsPageFixture.h"
#include "ui/lists/pages/SettingsStation.h"

namespace {

using namespace SettingsStation;

class SettingsEditingTest : public SettingsPageFixture {};

// One expected value text. The element is the channel or port within the unit, and 0 for a setting
// that the unit has only once.
struct ValueCase {
    int pageKind;
    uint8_t unit;
    int settingNo;
    int element;
    QString text;
};

// Two fallbacks matter here. A choice value that no text names is shown as 0x and eight
// hexadecimal digits, so 12 becomes 0x0000000C, while a number outside its range is shown as an
// empty cell.
TEST_F(SettingsEditingTest, ValueTextsByEntryKind) {
    const ValueCase cases[] = {
        {0, kOpcUa, 76, 0, QStringLiteral("0x0000000C")},    // choice value without a text
        {0, kOpcUa, 45, 0, QStringLiteral("16")},            // number in range
        {0, kOpcUa, 39, 0, QString()},                       // number 0 outside 1 to 60
        {0, kOpcUa, 71, 0, QStringLiteral("192.168.1.10")},  // address
        {0, kOpcUa, 74, 0, QStringLiteral("admin")},         // text up to its first zero
        // Setting 18 holds channel c in byte 3 - c.
        {2, kAnalog4, 18, 1, QStringLiteral("DC 0～5 V")},
        {2, kAnalog4, 18, 3, QStringLiteral("DC -10～+10 V")},
        {2, kIolinkMaster, 57, 0, QStringLiteral("4")},         // number per port
        {2, kIolinkMaster, 59, 0, QStringLiteral("DI (PNP)")},  // choice in bits of a word
        {2, kIolinkMaster, 50, 1, QStringLiteral("Sensor")},    // text stored reversed
        {2, kIolinkMaster, 50, 0, QString()},
        {2, kIolinkMaster, 67, 0, QStringLiteral("Manual")},      // 37: named by the choice of 10 and up
        {2, kIolinkMaster, 67, 1, QStringLiteral("0x00000005")},  // 5: below it, named by none
        {2, kIolinkMaster, 68, 0, QStringLiteral("37")},
        {2, kIolinkMaster, 68, 1, QString()},  // 5: outside 10 to 255
    };
    for (const ValueCase& c : cases) {
        Open(c.pageKind, c.unit);
        // Nothing has been edited yet, so the current value and the set value must show the same
        // text.
        EXPECT_EQ(CurrentValue(c.settingNo, c.element), c.text) << c.settingNo;
        EXPECT_EQ(SetValue(c.settingNo, c.element), c.text) << c.settingNo;
        page->Window()->hide();
    }
}

// Numbers and addresses share one box, texts have their own, and choices use a combo box whose
// list drops down with the same click.
TEST_F(SettingsEditingTest, AClickOpensTheEditorOfItsKindOverTheCell) {
    Open(0, kOpcUa, 1);
    struct Case {
        int settingNo;
        QWidget* editor;
    } cases[] = {{45, page->NumberEditor()}, {71, page->NumberEditor()}, {74, page->TextEditor()}};
    for (const Case& c : cases) {
        const int row = RowOf(c.settingNo);
        ClickValue(row);
        EXPECT_TRUE(c.editor->isVisible()) << c.settingNo;
        // The editor is a child of the list's viewport, so its geometry can be compared directly
        // with the cell rectangle.
        EXPECT_EQ(c.editor->parentWidget(), List().viewport());
        EXPECT_EQ(c.editor->geometry(), List().GetCellRect(row, ValueColumn())) << c.settingNo;
        EXPECT_EQ(page->EditRow(), row);
        CommitWithEnter(c.editor);
        EXPECT_FALSE(c.editor->isVisible()) << c.settingNo;
    }
    const int choiceRow = RowOf(76);
    ClickValue(choiceRow);
    EXPECT_TRUE(page->ChoiceEditor()->isVisible());
    EXPECT_TRUE(page->ChoiceEditor()->view()->isVisible());
    EXPECT_EQ(page->ChoiceEditor()->geometry(), List().GetCellRect(choiceRow, ValueColumn()));
    // Escape closes the choice without choosing, and the combo box has to vanish together with its
    // list.
    DismissByEscape(page->ChoiceEditor());
    EXPECT_FALSE(page->ChoiceEditor()->isVisible());
}

// Settings 71 and 74 do open an editor in the test above, where the page is opened with 1 as its
// third argument; with 2 they must not.
TEST_F(SettingsEditingTest, NoEditorForPlainNumbersNetworkOnlyUsbItemsAndGroupHeaders) {
    Open(0, kOpcUa, 2);
    for (int settingNo : {49, 71, 74}) {
        ClickValue(RowOf(settingNo));
        EXPECT_FALSE(page->NumberEditor()->isVisible()) << settingNo;
        EXPECT_FALSE(page->TextEditor()->isVisible()) << settingNo;
        EXPECT_EQ(page->EditRow(), -1) << settingNo;
    }
    page->Window()->hide();
    Open(2, kAnalog4);
    // Row 0 is a group header: the click goes to opening the group and must not start an edit.
    ClickValue(0);
    EXPECT_EQ(page->EditRow(), -1);
    EXPECT_FALSE(page->ChoiceEditor()->isVisible());
    EXPECT_GT(List().GetItemCount(), 4);  // the header opened its group
}

// The click that ends an edit is used up by ending it. The typed 20 is committed, but the text box
// of the clicked row opens only on a second click.
TEST_F(SettingsEditingTest, AClickDuringAnEditOnlyClosesTheEditors) {
    Open(0, kOpcUa);
    ClickValue(RowOf(45));
    ASSERT_TRUE(page->NumberEditor()->isVisible());
    TypeInto(page->NumberEditor(), QStringLiteral("20"));
    ClickValue(RowOf(74));
    EXPECT_FALSE(page->NumberEditor()->isVisible());
    EXPECT_FALSE(page->TextEditor()->isVisible());
    EXPECT_EQ(page->EditRow(), -1);
    EXPECT_EQ(EditBytes(20, 1), std::vector<uint8_t>{20});
    ClickValue(RowOf(74));
    EXPECT_TRUE(page->TextEditor()->isVisible());
}

// One typed input and its outcome. The offset is the first byte of the setting in the unit's
// image.
struct CommitCase {
    int settingNo;
    QString input;
    QString box;  // empty: no box
    int offset;
    std::vector<uint8_t> bytes;  // the item's bytes afterwards; empty: as before
};

TEST_F(SettingsEditingTest, CommitsByTable) {
    const QString limits =
        QStringLiteral("The setting upper/lower limit is exceeded.\r\n0(0x00000000) ～ 255(0x000000FF)");
    const QString notANumber = QStringLiteral("Enter the number.");
    const std::vector<uint8_t> unchanged;
    const CommitCase cases[] = {
        {45, QStringLiteral("300"), limits, 20, unchanged},
        {45, QStringLiteral("12.9"), {}, 20, {12}},
        {45, QStringLiteral("1e2"), {}, 20, {100}},
        {45, QStringLiteral("12a"), notANumber, 20, unchanged},
        {45, QStringLiteral("inf"), notANumber, 20, unchanged},
        {45, QStringLiteral("nan"), notANumber, 20, unchanged},
        {45, QStringLiteral("1e300"), notANumber, 20, unchanged},
        {71, QStringLiteral("192.168.0.10"), {}, 48, {0xC0, 0xA8, 0x00, 0x0A}},
        {71, QStringLiteral("1.2.3"), QStringLiteral("Vaue invalid."), 48, unchanged},
        {74, QString(16, QLatin1Char('z')), {}, 64, std::vector<uint8_t>(16, 'z')},
        {74, QString(17, QLatin1Char('y')), QStringLiteral("The number of input characters are exceeded "),
         64, unchanged},
    };
    for (const CommitCase& c : cases) {
        Open(0, kOpcUa);
        CMsgBoxAnswerer answerer;
        // An answer is prepared only where a box is expected, so the count of boxes below must
        // match the table exactly.
        if (!c.box.isEmpty()) answerer.Answer(1);
        // Read after the page opens and in the width of the setting: 16 bytes for the text, 4 for
        // the address, 1 for the number. Cases that expect no change compare with this and not
        // with the result of an earlier case.
        const std::vector<uint8_t> before = EditBytes(c.offset, c.settingNo == 74   ? 16
                                                                : c.settingNo == 71 ? 4
                                                                                    : 1);
        ClickValue(RowOf(c.settingNo));
        QLineEdit* editor = c.settingNo == 74 ? page->TextEditor() : page->NumberEditor();
        ASSERT_TRUE(editor->isVisible()) << c.settingNo;
        EnterInto(editor, c.input);
        ASSERT_EQ(answerer.Seen().size(), c.box.isEmpty() ? 0u : 1u) << c.input.toStdString();
        if (!c.box.isEmpty()) {
            EXPECT_EQ(answerer.Seen()[0].text, c.box);
        }
        const std::vector<uint8_t> expected = c.bytes.empty() ? before : c.bytes;
        EXPECT_EQ(EditBytes(c.offset, static_cast<int>(expected.size())), expected) << c.input.toStdString();
        // An accepted input is written to the unit once and a refused one not at all. The count is
        // for one case, so it relies on starting from zero with each opened page.
        EXPECT_EQ(SetUnitDataCalls(), c.box.isEmpty() ? 1 : 0) << c.input.toStdString();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(page->EditRow(), -1);
        page->Window()->hide();
    }
}

TEST_F(SettingsEditingTest, AnIolinkMasterTextIsStoredReversed) {
    Open(2, kIolinkMaster);
    ClickValue(RowOf(50, 1));
    ASSERT_TRUE(page->TextEditor()->isVisible());
    EXPECT_EQ(page->TextEditor()->text(), QStringLiteral("Sensor"));
    EnterInto(page->TextEditor(), QStringLiteral("Valve"));
    // The text is turned round and filled with zeros in front: 11 zeros and the 5 letters of evlaV
    // make up the 16 bytes, so the first letter, V, lands in the last byte.
    std::vector<uint8_t> expected(11, 0);
    for (char c : std::string("evlaV")) expected.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(EditBytes(16 + 31, 16), expected);
    EXPECT_EQ(SetValue(50, 1), QStringLiteral("Valve"));
}

// Choosing what is already set is not an edit: there is no write, no snapshot to go back to, and
// the revert button stays disabled.
TEST_F(SettingsEditingTest, ChoosingTheShownChoiceAgainWritesNothing) {
    Open(2, kAnalog4);
    ClickValue(RowOf(18, 1));
    ASSERT_TRUE(page->ChoiceEditor()->view()->isVisible());
    EXPECT_EQ(page->ChoiceEditor()->currentText(), QStringLiteral("DC 0～5 V"));
    Choose(QStringLiteral("DC 0～5 V"));
    EXPECT_EQ(SetUnitDataCalls(), 0);
    EXPECT_FALSE(page->HasSnapshot());
    EXPECT_FALSE(page->GetDlgItem(CListTmpDlg::kChannelRevertButton)->isEnabled());
    // Channel 1 lies in byte 42, the third of these, and keeps its 3.
    EXPECT_EQ(EditBytes(40, 4), (std::vector<uint8_t>{0, 2, 3, 4}));
    EXPECT_FALSE(page->ChoiceEditor()->isVisible());
}

TEST_F(SettingsEditingTest, EnterWithABadNumberShowsOneBox) {
    Open(0, kOpcUa);
    CMsgBoxAnswerer answerer;
    answerer.Answer(1);
    ClickValue(RowOf(45));
    EnterInto(page->NumberEditor(), QStringLiteral("abc"));
    // The box closes the editor: its focus leaving for the box or coming back opens no second one.
    EXPECT_FALSE(page->NumberEditor()->isVisible());
    EXPECT_EQ(answerer.Seen().size(), 1u);
    // The single prepared answer was used, so the box was really shown and closed.
    EXPECT_EQ(answerer.Pending(), 0u);
}

// The click lands near the lower end of the scroll bar, 5 pixels above its bottom edge. The typed
// 77 must be stored and the box closed, since the box lies over a cell that is about to move.
TEST_F(SettingsEditingTest, AScrollStartCommitsTheOpenNumberBox) {
    Open(0, kOpcUa);
    ClickValue(RowOf(45));
    TypeInto(page->NumberEditor(), QStringLiteral("77"));
    QTest::mouseClick(List().verticalScrollBar(), Qt::LeftButton, {},
                      QPoint(List().verticalScrollBar()->width() / 2, List().verticalScrollBar()->height() - 5));
    EXPECT_FALSE(page->NumberEditor()->isVisible());
    EXPECT_EQ(EditBytes(20, 1), std::vector<uint8_t>{77});
}

TEST_F(SettingsEditingTest, HandCursorOverTheRowsOnly) {
    Open(2, kAnalog4);
    QWidget* viewport = List().viewport();
    QTest::mouseMove(viewport, List().GetCellRect(1, 2).center());
    EXPECT_EQ(viewport->cursor().shape(), Qt::PointingHandCursor);
    // A point 30 pixels below row 3, past the last row while the groups are closed, where the hand
    // must be gone again.
    QTest::mouseMove(viewport, QPoint(20, List().GetItemRect(3).bottom() + 30));
    EXPECT_NE(viewport->cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
