#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "ui/framework/CTmplDlg.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/IsAboveAShownWindow.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/WaitUntil.h"

namespace {

// A dialog with one push button that counts its clicks and runs an action.
class CButtonDialog : public CTmplDlg {
public:
    explicit CButtonDialog(CTmplDlg* parent = nullptr) : CTmplDlg(0, parent) {}

    bool IsOwnControl(QWidget* control) override { return control == m_pButton; }
    QPushButton* Button() const { return m_pButton; }
    int Clicks() const { return m_nClicks; }
    std::function<void()> onClick;

protected:
    bool OnInitDialog() override {
        Window()->resize(200, 100);
        m_pButton = new QPushButton(QStringLiteral("OK"), Window());
        m_pButton->setGeometry(10, 10, 80, 24);
        QObject::connect(m_pButton, &QPushButton::clicked, [this] {
            ++m_nClicks;
            if (onClick) onClick();
        });
        RegisterControl(1, m_pButton);
        return true;
    }

private:
    QPushButton* m_pButton = nullptr;
    int m_nClicks = 0;
};

class ModalChainTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        for (CButtonDialog* window : {&mainWindow, &secondWindow}) {
            window->CreateWindow();
            window->Window()->show();
            ASSERT_TRUE(WaitUntilExposed(window->Window()));
        }
    }
    void TearDown() override {
        mainWindow.DestroyWindow();
        secondWindow.DestroyWindow();
        GuiTest::TearDown();
    }

    // Runs the dialog from the main window; during the run, duringRun runs inside its loop.
    int RunWith(CButtonDialog& dialog, std::function<void()> duringRun) {
        QTimer::singleShot(0, [&dialog, duringRun] {
            EXPECT_TRUE(WaitUntilExposed(dialog.Window()));
            duringRun();
        });
        return mainWindow.RunModal(dialog);
    }

    CButtonDialog mainWindow;
    CButtonDialog secondWindow;
};

TEST_F(ModalChainTest, OtherWindowsTakeNoClicksWhileTheDialogAndItsBoxesDo) {
    CButtonDialog dialog(&mainWindow);
    dialog.onClick = [&dialog] { dialog.EndDialog(IDNO); };
    CMsgBoxAnswerer answerer;
    answerer.Then([](QMessageBox& box) { UserClick(box.button(QMessageBox::Ok)); });
    int boxResult = -1;
    QWidget* boxOwnerExpected = nullptr;
    const int result = RunWith(dialog, [&] {
        UserClick(mainWindow.Button());
        UserClick(secondWindow.Button());
        EXPECT_EQ(mainWindow.Clicks(), 0);
        EXPECT_EQ(secondWindow.Clicks(), 0);
        EXPECT_TRUE(mainWindow.Window()->isEnabled());
        // The caller's box goes over the running dialog and answers a real click.
        boxOwnerExpected = dialog.Window();
        boxResult = mainWindow.ShowMsgBox(QStringLiteral("meanwhile"), 0);
        UserClick(dialog.Button());
    });
    EXPECT_EQ(result, IDNO);
    EXPECT_EQ(boxResult, IDOK);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].owner, boxOwnerExpected);
    EXPECT_EQ(dialog.Clicks(), 1);
}

// A dialog ended whose run has not returned yet (a click came in the same pass of events as its
// end) is asked to run again: it is not run inside its own run, which Qt refuses with a warning,
// and its window stays until that run has returned with the end it was given.
TEST_F(ModalChainTest, ADialogAskedToRunAgainInsideItsOwnRunIsNotRunAndItsRunEndsAsGiven) {
    CButtonDialog dialog(&mainWindow);
    int runAgain = 0;
    bool windowKept = false;
    const int result = RunWith(dialog, [&] {
        dialog.EndDialog(IDNO);
        runAgain = secondWindow.RunModal(dialog);
        windowKept = dialog.HasWindow();
    });
    EXPECT_EQ(result, IDNO);
    EXPECT_EQ(runAgain, -1);
    EXPECT_TRUE(windowKept) << "the window went under its run";
    EXPECT_FALSE(dialog.HasWindow()) << "the run that returned keeps the window";
}

// A modal stays transient for a shown window, so that a window manager keeps it above the windows
// it blocks, whatever hides under it: the box a dialog (a login) was opened over, closed while the
// dialog stands over it; the window a box stands over, hidden as the units it showed went.
TEST_F(ModalChainTest, AModalStaysAboveAShownWindowWhenTheWindowItStandsOverHides) {
    CButtonDialog login(&mainWindow);
    CMsgBoxAnswerer answerer;
    bool loginAboveShown = false;
    bool boxAboveShown = false;
    answerer
        .Then([&](QMessageBox& box) {
            const QPointer<QMessageBox> open(&box);
            QTimer::singleShot(0, [&, open] {
                ASSERT_TRUE(WaitUntilExposed(login.Window()));
                EXPECT_EQ(login.Window()->windowHandle()->transientParent(), open->windowHandle());
                open->done(0);
                loginAboveShown = IsAboveAShownWindow(*login.Window());
                login.EndDialog(IDOK);
            });
            mainWindow.RunModal(login);
        })
        .Then([&](QMessageBox& box) {
            secondWindow.Window()->hide();
            boxAboveShown = IsAboveAShownWindow(box);
            CMsgBoxAnswerer::Click(box, IDOK);
        });

    mainWindow.ShowMsgBoxOk(QStringLiteral("Set forced I/O."));
    secondWindow.ShowMsgBoxOk(QStringLiteral("The KS refused the settings of unit NO.05."));

    EXPECT_TRUE(loginAboveShown) << "the login stands over the box closed under it";
    EXPECT_TRUE(boxAboveShown) << "the box stands over its hidden window";
}

TEST_F(ModalChainTest, ADialogThatBlocksOnlyItsOwnersLeavesOtherWindowsUsable) {
    CButtonDialog owner(&mainWindow);
    CButtonDialog inner(&owner);
    inner.BlockOnlyOwnersWhenRun();
    inner.onClick = [&inner] { inner.EndDialog(IDOK); };
    owner.BlockOnlyOwnersWhenRun();
    owner.onClick = [&] {
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(WaitUntilExposed(inner.Window()));
            // Every owner up the chain is blocked; a window of no owner is not.
            UserClick(owner.Button());
            UserClick(mainWindow.Button());
            UserClick(secondWindow.Button());
            UserClick(inner.Button());
        });
        EXPECT_EQ(owner.RunModal(inner), IDOK);
        owner.EndDialog(IDOK);
    };
    const int result = RunWith(owner, [&] {
        UserClick(mainWindow.Button());
        UserClick(secondWindow.Button());
        UserClick(owner.Button());
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(owner.Clicks(), 1);
    EXPECT_EQ(inner.Clicks(), 1);
    EXPECT_EQ(mainWindow.Clicks(), 0);
    EXPECT_EQ(secondWindow.Clicks(), 2);
}

TEST_F(ModalChainTest, TheCloseBoxEndsWithCancelAndEverythingTakesInputAgain) {
    CButtonDialog dialog(&mainWindow);
    const int result = RunWith(dialog, [&dialog] { dialog.Window()->close(); });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(dialog.HasWindow());

    UserClick(mainWindow.Button());
    UserClick(secondWindow.Button());
    EXPECT_EQ(mainWindow.Clicks(), 1);
    EXPECT_EQ(secondWindow.Clicks(), 1);

    CMsgBoxAnswerer answerer;
    answerer.Answer(IDOK);
    EXPECT_EQ(mainWindow.ShowMsgBox(QStringLiteral("after"), 0), IDOK);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].owner, mainWindow.Window());
}

TEST_F(ModalChainTest, EscapeDoesNotEndAModalRun) {
    CButtonDialog dialog(&mainWindow);
    dialog.onClick = [&dialog] { dialog.EndDialog(IDOK); };
    const int result = RunWith(dialog, [&dialog] {
        QTest::keyClick(dialog.Window(), Qt::Key_Escape);
        EXPECT_TRUE(dialog.Window()->isVisible());
        UserClick(dialog.Button());
    });
    EXPECT_EQ(result, IDOK);
}

}  // namespace
