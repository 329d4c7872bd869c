#include <QApplication>
#include <QMessageBox>
#include <memory>
#include <vector>

#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/CPausedTimersScope.h"
#include "ui/kit/CPlainDialog.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/WaitUntil.h"
#include "ui/kit/WhenOpen.h"

namespace {

constexpr int kTimer = 500;

// A dialog that counts its ticks.
class CTickingDialog : public CPlainDialog {
public:
    using CPlainDialog::CPlainDialog;
    int Ticks() const { return m_nTicks; }

protected:
    void OnTimer(int) override { ++m_nTicks; }

private:
    int m_nTicks = 0;
};

// A top-level window (the one the others block) and, over it, the windows that go when it goes:
// Qt deletes them as its children, without their own DestroyWindow.
class WindowGoneTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        top.CreateWindow();
        top.Window()->show();
        ASSERT_TRUE(WaitUntilExposed(top.Window()));
    }
    void TearDown() override {
        top.DestroyWindow();
        GuiTest::TearDown();
    }

    CPausedTimersScope pausedTimers;
    CPlainDialog top;
};

TEST_F(WindowGoneTest, TheTimersOfAWindowQtDeletesEndWithItAndNoneSetAfterFires) {
    CTickingDialog child(&top);
    child.CreateWindow(top.Window());
    child.SetTimer(kTimer);
    child.Timers().Fire(kTimer);
    ASSERT_EQ(child.Ticks(), 1);

    top.DestroyWindow();
    EXPECT_FALSE(child.HasWindow());
    EXPECT_FALSE(child.Timers().IsRunning(kTimer));
    // A handler that ran as the window went may set its timer again: it never ticks.
    child.SetTimer(kTimer);
    child.Timers().Fire(kTimer);
    EXPECT_EQ(child.Ticks(), 1);
    EXPECT_FALSE(child.Timers().IsRunning(kTimer));
}

struct GoneBox {
    unsigned flags;
    int answer;
};

// The box's owner is a window over the top one; the top window goes while the box is open.
TEST_F(WindowGoneTest, ABoxWhoseOwnerWindowGoesWhileOpenIsAnsweredAsClosed) {
    for (const GoneBox& kind : std::vector<GoneBox>{{0, IDCANCEL}, {1, IDCANCEL}, {4, IDNO}, {5, IDCANCEL}}) {
        top.CreateWindow();
        top.Window()->show();
        CPlainDialog owner(&top);
        owner.CreateWindow(top.Window());
        owner.Window()->show();
        CMsgBoxAnswerer answerer;
        answerer.Then([this](QMessageBox&) { top.DestroyWindow(); });
        EXPECT_EQ(owner.ShowMsgBox(QStringLiteral("Owner goes"), kind.flags), kind.answer) << kind.flags;
        EXPECT_EQ(owner.ShowPlainMsgBox(QString(), kind.flags), 0);
        ASSERT_EQ(answerer.Seen().size(), 1u);
        EXPECT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    }
}

TEST_F(WindowGoneTest, AModalRunWhoseOwnerGoesEndsAsCancel) {
    CPlainDialog owner(&top);
    owner.CreateWindow(top.Window());
    CTickingDialog dialog(&owner);
    WhenOpen(dialog, [this, &dialog] {
        dialog.SetTimer(kTimer);
        top.DestroyWindow();
    });
    EXPECT_EQ(owner.RunModal(dialog), IDCANCEL);
    EXPECT_FALSE(dialog.HasWindow());
    EXPECT_FALSE(dialog.Timers().IsRunning(kTimer));
}

TEST_F(WindowGoneTest, AModalRunWhoseOwnerObjectGoesEndsAsCancelAndTouchesNothingOfIt) {
    auto owner = std::make_unique<CPlainDialog>(&top);
    owner->CreateWindow(top.Window());
    CPlainDialog dialog(&top);
    WhenOpen(dialog, [&owner] { owner.reset(); });
    CPlainDialog* const running = owner.get();
    EXPECT_EQ(running->RunModal(dialog), IDCANCEL);
    EXPECT_FALSE(dialog.HasWindow());
}

// The owner has no window of its own (a connection dialog closed, reconnecting from the main
// window): the run goes over its nearest owner's window, raised and active.
TEST_F(WindowGoneTest, AModalOpensOverTheWindowItBlocksAndActive) {
    CPlainDialog other;
    other.CreateWindow();
    other.Window()->show();
    ASSERT_TRUE(WaitUntilActive(other.Window()));
    CPlainDialog windowless(&top);
    CPlainDialog dialog(&windowless);
    QWidget* parent = nullptr;
    bool active = false;
    WhenOpen(dialog, [&] {
        parent = dialog.Window()->parentWidget();
        active = WaitUntil([&dialog] { return QApplication::activeWindow() == dialog.Window(); });
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(windowless.RunModal(dialog), IDOK);
    EXPECT_EQ(parent, top.Window());
    EXPECT_TRUE(active);
    other.DestroyWindow();
}

}  // namespace
