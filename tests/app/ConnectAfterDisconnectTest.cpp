#include <QMessageBox>
#include <QPushButton>
#include <chrono>
#include <string>

#include "WebStationRunTest.h"
#include "app/CUIModShowDlg.h"
#include "sim/WebStation.h"
#include "ui/dialogs/CSoftSet.h"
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

}  // namespace
