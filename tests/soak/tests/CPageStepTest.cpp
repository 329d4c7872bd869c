#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <functional>

#include "CPageStep.h"
#include "ui/framework/CCloseUpComboBox.h"
#include "ui/kit/CSampleTabbedWindow.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/WaitUntil.h"

namespace {

// A window with one sample page, shown; its page is torn down and built again as a connect does
// to a unit window's pages.
class CPageStepTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        window.CreateWindow();
        window.Window()->show();
        ASSERT_TRUE(WaitUntilExposed(window.Window()));
    }
    void TearDown() override {
        window.DestroyPages();
        window.DestroyWindow();
        GuiTest::TearDown();
    }
    CSamplePage& Page() { return window.SamplePage(0); }

    CSampleTabbedWindow window{nullptr, 1};
};

struct StepAction {
    const char* name;
    std::function<bool(CPageStep&)> act;
};

const StepAction kActions[] = {
    {"a click", [](CPageStep& step) { return step.Click(CSamplePage::kButton); }},
    {"typing", [](CPageStep& step) { return step.Type(CSamplePage::kEdit, QStringLiteral("64")); }},
    {"a choice in a drop-down", [](CPageStep& step) { return step.Choose(CSamplePage::kCombo, 2); }},
};

// Each action's first wait runs the events, and with them the page's teardown: the action ends
// there, and so does every action of the step after it, touching neither the controls that went
// (the sanitizers' build would report that) nor those of the page built in their place.
TEST_F(CPageStepTest, AStepWhosePageGoesDuringOneOfItsWaitsEndsWithoutTouchingIt) {
    for (const StepAction& action : kActions) {
        SCOPED_TRACE(action.name);
        CPageStep step([this]() -> CTmplDlg* { return &Page(); });
        ASSERT_TRUE(step.Here());
        QTimer::singleShot(0, Page().Window(), [this] { window.RebuildPages(); });
        EXPECT_FALSE(action.act(step));
        EXPECT_FALSE(step.Here());
        EXPECT_EQ(step.Control(CSamplePage::kEdit), nullptr);
        EXPECT_FALSE(step.Type(CSamplePage::kEdit, QStringLiteral("7")));
        EXPECT_FALSE(step.Choose(CSamplePage::kCombo, 1));
        EXPECT_FALSE(step.Click(CSamplePage::kButton));
        EXPECT_TRUE(Page().Edit()->text().isEmpty());
        EXPECT_EQ(Page().Combo()->currentIndex(), 0);
        EXPECT_FALSE(Page().Combo()->view()->isVisible());
    }
}

// On a page that stays, the same actions are done, each control looked up as the step goes.
TEST_F(CPageStepTest, AStepOnAPageThatStaysDoesEachAction) {
    CPageStep step([this]() -> CTmplDlg* { return &Page(); });
    EXPECT_TRUE(step.Type(CSamplePage::kEdit, QStringLiteral("64")));
    EXPECT_TRUE(step.Choose(CSamplePage::kCombo, 2));
    EXPECT_TRUE(step.Click(CSamplePage::kButton));
    EXPECT_EQ(Page().Edit()->text(), QStringLiteral("64"));
    EXPECT_EQ(Page().Combo()->currentIndex(), 2);
    EXPECT_TRUE(step.Here());
}

}  // namespace
