#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "ui/framework/CCloseUpComboBox.h"
#include "ui/framework/lists/CSetList.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/WaitUntil.h"
#include "ui/lists/SettingsPageFixture.h"
#include "ui/lists/pages/SettingsStation.h"

namespace {

using namespace SettingsStation;

// The settings list driven by the keyboard alone: nothing is clicked.
class SettingsKeyboardTest : public SettingsPageFixture {
protected:
    // A key to the control that has the focus in the page's window, made active first as the
    // window manager does when a pop-up over it closes.
    void Press(Qt::Key key) {
        if (!page->Window()->isActiveWindow()) {
            page->Window()->activateWindow();
            ASSERT_TRUE(WaitUntilActive(page->Window()));
        }
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    bool ListHasTheFocus() { return page->Window()->focusWidget() == &List(); }
    // Down or Up until the current row is the row.
    void MoveTo(int listRow) {
        ASSERT_GE(listRow, 0);
        for (int step = 0; step < 200 && List().CurrentRow() != listRow; ++step)
            Press(List().CurrentRow() < listRow ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(List().CurrentRow(), listRow);
    }
    // Tab to the list, Home, and Enter on the first port's header, which opens its group.
    void ReachFirstPort() {
        TabTo(&List());
        Press(Qt::Key_Home);
        ASSERT_EQ(List().CurrentRow(), 0);
        Press(Qt::Key_Return);
        ASSERT_GE(page->ShownRowOf(57, 0), 0) << "Enter on a header opens its group";
    }
};

TEST_F(SettingsKeyboardTest, TabReachesTheListAndTheKeysMoveTheCurrentRow) {
    Open(2, kIolinkMaster);
    ReachFirstPort();
    const int rows = List().GetItemCount();
    const int page = List().GetCountPerPage();
    ASSERT_GT(rows, page) << "the list must scroll for Page Down to mean anything";
    const struct {
        Qt::Key key;
        int row;
    } steps[] = {
        {Qt::Key_Home, 0},        {Qt::Key_Down, 1},        {Qt::Key_Down, 2},     {Qt::Key_Up, 1},
        {Qt::Key_PageDown, page}, {Qt::Key_End, rows - 1},  {Qt::Key_Down, rows - 1},
        {Qt::Key_PageUp, rows - page}, {Qt::Key_Home, 0},   {Qt::Key_Up, 0},
    };
    for (const auto& step : steps) {
        Press(step.key);
        EXPECT_EQ(List().CurrentRow(), step.row) << step.key;
        // The current row is always in view.
        EXPECT_TRUE(List().viewport()->rect().intersects(List().GetItemRect(step.row))) << step.key;
    }
    EXPECT_TRUE(List().hasFocus());
}

TEST_F(SettingsKeyboardTest, EnterOpensANumberBoxAndEnterCommits) {
    Open(2, kIolinkMaster);
    ReachFirstPort();
    MoveTo(page->ShownRowOf(57, 0));
    Press(Qt::Key_Return);
    ASSERT_TRUE(page->NumberEditor()->isVisible());
    ASSERT_TRUE(page->NumberEditor()->hasFocus());
    TypeInto(page->NumberEditor(), QStringLiteral("7"));
    CommitWithEnter(page->NumberEditor());
    EXPECT_FALSE(page->NumberEditor()->isVisible());
    EXPECT_EQ(SetValue(57, 0), QStringLiteral("7"));
    // The keys go on in the list.
    EXPECT_TRUE(List().hasFocus());
    Press(Qt::Key_Down);
    EXPECT_EQ(List().CurrentRow(), page->ShownRowOf(57, 0) + 1);
}

TEST_F(SettingsKeyboardTest, F2OpensTheEditorAndEscapeLeavesItWritingNothing) {
    Open(2, kIolinkMaster);
    ReachFirstPort();
    const QString before = SetValue(57, 0);
    MoveTo(page->ShownRowOf(57, 0));
    Press(Qt::Key_F2);
    ASSERT_TRUE(page->NumberEditor()->hasFocus());
    TypeInto(page->NumberEditor(), QStringLiteral("9"));
    hub.ClearCalls();
    QTest::keyClick(page->NumberEditor(), Qt::Key_Escape);
    EXPECT_FALSE(page->NumberEditor()->isVisible());
    EXPECT_TRUE(List().hasFocus());
    EXPECT_EQ(SetUnitDataCalls(), 0);
    EXPECT_EQ(SetValue(57, 0), before);
    // The window is still there, and the next key moves on.
    EXPECT_TRUE(page->Window()->isVisible());
    Press(Qt::Key_Down);
    EXPECT_EQ(List().CurrentRow(), page->ShownRowOf(57, 0) + 1);
}

TEST_F(SettingsKeyboardTest, EnterOpensTheDropDownAndTheKeysChoose) {
    Open(2, kIolinkMaster);
    ReachFirstPort();
    ASSERT_EQ(SetValue(59, 0), QStringLiteral("DI (PNP)"));
    MoveTo(page->ShownRowOf(59, 0));
    Press(Qt::Key_Return);
    CCloseUpComboBox* choice = page->ChoiceEditor();
    ASSERT_TRUE(WaitUntil([choice] { return choice->view()->isVisible(); }));
    ChooseItemByKeys(choice, 1);
    EXPECT_FALSE(choice->isVisible());
    EXPECT_EQ(SetValue(59, 0), QStringLiteral("DI (NPN)"));
    EXPECT_TRUE(ListHasTheFocus());

    // Escape in the open drop-down keeps the value.
    Press(Qt::Key_Down);
    Press(Qt::Key_F2);
    ASSERT_TRUE(WaitUntil([choice] { return choice->view()->isVisible(); }));
    DismissByEscape(choice);
    EXPECT_EQ(SetValue(59, 0), QStringLiteral("DI (NPN)"));
    EXPECT_TRUE(ListHasTheFocus());
}

TEST_F(SettingsKeyboardTest, EnterOpensATextBoxAndEnterCommits) {
    Open(2, kIolinkMaster);
    ReachFirstPort();
    MoveTo(page->ShownRowOf(50, 0));
    Press(Qt::Key_Return);
    ASSERT_TRUE(page->TextEditor()->hasFocus());
    TypeInto(page->TextEditor(), QStringLiteral("Valve"));
    CommitWithEnter(page->TextEditor());
    EXPECT_EQ(SetValue(50, 0), QStringLiteral("Valve"));
    EXPECT_TRUE(List().hasFocus());
}

}  // namespace
