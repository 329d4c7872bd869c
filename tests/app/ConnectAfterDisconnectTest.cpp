#include <QCoreApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <chrono>
#include <string>
#include <thread>

#include "WebStationRunTest.h"
#include "app/CUIModShowDlg.h"
#include "sim/WebStation.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/dialogs/PassAndIdDlg.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

using Main = CUIModShowDlg;

class ConnectAfterDisconnect : public WebStationRunTest {
protected:
    void SetUp() override {
        WebStationRunTest::SetUp();
        StartWebStation("sample.json");
        if (!HasFatalFailure()) m_run = NewRun();
    }
};

// A reply of the running link is on the wire, held by the station, when the user disconnects in
// the connection dialog and at once clicks Connect. The new link is not dropped: once the station
// lets the former reply go, the program connects and starts up, with no box.
TEST_F(ConnectAfterDisconnect, ConnectRightAfterDisconnectDuringASlowExchangeConnects) {
    CShellRun& run = *m_run;
    const ksvsim::WebFault hold = HeldReplies();
    bool reconnected = false;
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverNetwork(); })
        .When(
            "started up", [&] { return run.StartedUp(); }, [&] { m_station->AddFault(hold); })
        .When(
            "a reply held", [&] { return ReplyHeld(); },
            [&] { UserClick(run.Main().GetDlgItem(Main::kConnectButtonId)); })
        .When(
            "connection dialog while connected",
            [&] { return run.AtConnectionDialog() && run.Main().SoftSet().IsConnectedState(); },
            [&] {
                CSoftSet& dialog = run.Main().SoftSet();
                UserClick(dialog.DisconnectButton());
                ASSERT_TRUE(dialog.ConnectButton()->isVisible());
                ASSERT_TRUE(dialog.ConnectButton()->isEnabled()) << "Connect offered after Disconnect";
                UserClick(dialog.ConnectButton());
            })
        .When(
            "connecting again", [&] { return run.Main().SoftSet().IsConnecting(); },
            [&] { m_station->ReleaseHeldReplies(); })
        .When(
            "started up again", [&] { return run.StartedUp(); },
            [&] {
                reconnected = true;
                EXPECT_EQ(run.Main().ConnState(), Main::kConnectedOverWeb);
                run.Main().EndDialog(IDCANCEL);
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_TRUE(reconnected);
    EXPECT_TRUE(run.Boxes().Seen().empty()) << run.Boxes().Seen().front().text.toStdString();
}

// The station starts to ask for a login just as the user disconnects in the connection dialog:
// the worker met the challenge before the Disconnect, and the window learns of it only after. No
// login opens for the link the user ended.
TEST_F(ConnectAfterDisconnect, ALoginAskedJustBeforeTheUsersDisconnectNeverOpens) {
    CShellRun& run = *m_run;
    // The first request of a cyclic pass, its reply held, so that the rest of the pass waits
    // behind it and goes out once it is released.
    ksvsim::WebFault holdDiagnosis = HeldReplies();
    holdDiagnosis.code = 0x1000;
    bool afterTheWindowLearnt = false;
    bool loginShown = false;
    // Two turns of the window's queue: what it had been sent before the first runs before the
    // second, and so does what that posts in turn (the login's own call).
    const auto afterTwoTurns = [&] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [&] {
                        loginShown = CShellRun::Shown(run.Main().LoginDialog());
                        afterTheWindowLearnt = true;
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    };
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverNetwork(); })
        .When(
            "started up", [&] { return run.StartedUp(); }, [&] { m_station->AddFault(holdDiagnosis); })
        .When(
            "a diagnosis reply held", [&] { return ReplyHeld(); },
            [&] { UserClick(run.Main().GetDlgItem(Main::kConnectButtonId)); })
        .When(
            "connection dialog while connected",
            [&] { return run.AtConnectionDialog() && run.Main().SoftSet().IsConnectedState(); },
            [&] {
                m_station->SetLogin(ksvsim::WebAuthMode::Basic, "admin", "right");
                m_station->ReleaseHeldReplies();
                // The window takes no event until the worker has met the challenge: its message
                // then waits behind the user's click.
                const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                while (!run.Main().IsAuthLost() && std::chrono::steady_clock::now() < bound)
                    std::this_thread::yield();
                ASSERT_TRUE(run.Main().IsAuthLost()) << "the challenge never came";
                UserClick(run.Main().SoftSet().DisconnectButton());
                ASSERT_EQ(run.Main().ConnState(), 0);
                afterTwoTurns();
            })
        .When(
            "the window learnt of the challenge", [&] { return afterTheWindowLearnt; },
            [&] {
                if (CShellRun::Shown(run.Main().LoginDialog()))
                    UserClick(run.Main().LoginDialog().GetDlgItem(PassAndIdDlg::kCancelId));
                EXPECT_EQ(run.Main().ConnState(), 0);
                run.Main().SoftSet().EndDialog(IDCANCEL);
            })
        .When(
            "the connection dialog closed", [&] { return !run.IsRunning() || !run.AtConnectionDialog(); },
            [&] {
                if (run.IsRunning()) run.Main().EndDialog(IDCANCEL);
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_FALSE(loginShown) << "a login opened for the link the user ended";
    EXPECT_TRUE(run.Boxes().Seen().empty()) << run.Boxes().Seen().front().text.toStdString();
}

}  // namespace
