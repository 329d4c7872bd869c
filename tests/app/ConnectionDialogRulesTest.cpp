#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "HideCounter.h"
#include "ShellStationTest.h"
#include "app/CUIModShowDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/runs/CMsgBoxStyle.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

using Main = CUIModShowDlg;

// A port on 127.0.0.1 at which nothing listens: one the system hands out, let go again.
uint16_t PortNobodyListensAt() {
    const int socketId = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = bind(socketId, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(socketId, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    close(socketId);
    EXPECT_TRUE(bound) << "no free port on 127.0.0.1";
    return ntohs(address.sin_port);
}

// Escape, twice, where the keys of the dialog's window go: its focused control, else the window.
void PressEscapeIn(QWidget* window) {
    for (int press = 0; press < 2; ++press)
        QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window, Qt::Key_Escape);
}

// The program run in-process with a station on a pseudo-terminal; its web connections go to a
// port of 127.0.0.1 at which nothing listens.
class ConnectionDialogRules : public ShellStationTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        StartStation("sample.json");
        if (!HasFatalFailure()) m_run->Environment().webPort = PortNobodyListensAt();
    }
    CSoftSet& Dialog() const { return m_run->Main().SoftSet(); }
    // The connection dialog is the window the user works in: shown, with no box over it.
    bool AtIdleDialog() const {
        return m_run->AtConnectionDialog() && QApplication::activeModalWidget() == Dialog().Window();
    }
    // The dialog in its IP-address layout, with the address in its box.
    void ExpectIpLayoutWith(const QString& address, const char* when) const {
        EXPECT_EQ(Dialog().KindList()->currentText(), QStringLiteral("IP address")) << when;
        EXPECT_TRUE(Dialog().AddressBox()->isVisible()) << when;
        EXPECT_FALSE(Dialog().PortList()->isVisible()) << when;
        EXPECT_EQ(Dialog().AddressBox()->currentText(), address) << when;
    }
    // The refused box offers Retry: the dialog is in view with the address through the Retry
    // (hidden hidesDuringRetry times), and the second refusal is answered with Cancel.
    void RetryOnceThenCancel(HideCounter& dialogHides, int& hidesDuringRetry) {
        m_run->Boxes()
            .Then([&](QMessageBox& box) {
                EXPECT_TRUE(m_run->AtConnectionDialog()) << "at the first box";
                if (m_run->AtConnectionDialog()) {
                    ExpectIpLayoutWith(QStringLiteral("127.0.0.1"), "at the first box");
                    dialogHides.Watch(*Dialog().Window());
                }
                UserClick(box.button(CMsgBoxStyle::ButtonOf(IDRETRY)));
            })
            .Then([&](QMessageBox& box) {
                EXPECT_TRUE(m_run->AtConnectionDialog()) << "at the second box";
                if (m_run->AtConnectionDialog()) ExpectIpLayoutWith(QStringLiteral("127.0.0.1"), "at the second box");
                hidesDuringRetry = dialogHides.Hides();
                UserClick(box.button(CMsgBoxStyle::ButtonOf(IDCANCEL)));
            });
    }
    void ExpectTwoRefusals() const {
        ASSERT_EQ(m_run->Boxes().Seen().size(), 2u);
        for (const SeenMsgBox& box : m_run->Boxes().Seen()) {
            EXPECT_EQ(box.text, QStringLiteral("Connection to KS refused."));
            EXPECT_EQ(box.buttons, (std::vector<int>{IDCANCEL, IDRETRY}));
        }
    }
};

// At start-up: Escape leaves the dialog open. A connect to an address at which nothing listens
// is named as refused; Retry tries again with the dialog in view with the address, and after
// Cancel the dialog is there in its IP-address layout with the address typed. Its close box,
// without a connection, then ends the program.
TEST_F(ConnectionDialogRules, AtStartUpARefusedConnectIsNamedAndTheDialogKeepsItsAddressThroughRetryAndCancel) {
    CShellRun& run = *m_run;
    HideCounter dialogHides;
    int hidesDuringRetry = -1;
    bool mainWindowShown = false;
    run.Script()
        .When("connection dialog", [&] { return AtIdleDialog(); },
              [&] {
                  PressEscapeIn(Dialog().Window());
                  ASSERT_TRUE(run.AtConnectionDialog()) << "Escape closed the dialog";
                  run.ConnectOverNetwork();
              })
        .When("the dialog after Cancel", [&] { return run.Boxes().Seen().size() == 2 && AtIdleDialog(); },
              [&] {
                  ExpectIpLayoutWith(QStringLiteral("127.0.0.1"), "after Cancel");
                  PressEscapeIn(Dialog().Window());
                  ASSERT_TRUE(run.AtConnectionDialog()) << "Escape closed the dialog";
                  mainWindowShown = run.Main().Window()->isVisible();
                  Dialog().Window()->close();
              });
    RetryOnceThenCancel(dialogHides, hidesDuringRetry);

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ExpectTwoRefusals();
    EXPECT_EQ(hidesDuringRetry, 0) << "the dialog left the screen during the Retry";
    EXPECT_FALSE(mainWindowShown);
}

// Opened from the main window after a Disconnect: Escape leaves the dialog open, a refused
// connect leaves it in its IP-address layout with the address typed, and its close box brings
// the main window back with the program running: the dialog opens from it once more.
TEST_F(ConnectionDialogRules, FromTheMainWindowEscapeAndTheCloseBoxKeepTheProgramRunning) {
    CShellRun& run = *m_run;
    HideCounter dialogHides;
    int hidesDuringRetry = -1;
    int openedFromTheMainWindow = 0;
    const auto openFromTheMainWindow = [&] {
        ++openedFromTheMainWindow;
        UserClick(run.Main().GetDlgItem(Main::kConnectButtonId));
    };
    const auto mainWindowBack = [&](int opened) {
        return openedFromTheMainWindow == opened && !Dialog().HasWindow() && run.Main().Window()->isVisible() &&
               QApplication::activeModalWidget() == nullptr;
    };
    run.Script()
        .When("connection dialog", [&] { return AtIdleDialog(); }, [&] { run.ConnectOverUsb(); })
        .When("started up", [&] { return run.StartedUp(); }, openFromTheMainWindow)
        .When("the dialog while connected", [&] { return AtIdleDialog() && Dialog().IsConnectedState(); },
              [&] {
                  UserClick(Dialog().DisconnectButton());
                  ASSERT_FALSE(Dialog().IsConnectedState());
                  PressEscapeIn(Dialog().Window());
                  ASSERT_TRUE(run.AtConnectionDialog()) << "Escape closed the dialog";
                  run.ConnectOverNetwork();
              })
        .When("the dialog after Cancel", [&] { return run.Boxes().Seen().size() == 2 && AtIdleDialog(); },
              [&] {
                  ExpectIpLayoutWith(QStringLiteral("127.0.0.1"), "after Cancel");
                  PressEscapeIn(Dialog().Window());
                  ASSERT_TRUE(run.AtConnectionDialog()) << "Escape closed the dialog";
                  Dialog().Window()->close();
              })
        .When("the main window after the close box", [&] { return mainWindowBack(1); }, openFromTheMainWindow)
        .When("the dialog once more", [&] { return openedFromTheMainWindow == 2 && AtIdleDialog(); },
              [&] { Dialog().Window()->close(); })
        .When("the main window again", [&] { return mainWindowBack(2); },
              [&] { run.Main().EndDialog(IDCANCEL); });
    RetryOnceThenCancel(dialogHides, hidesDuringRetry);

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ExpectTwoRefusals();
    EXPECT_EQ(hidesDuringRetry, 0) << "the dialog left the screen during the Retry";
}

}  // namespace
