#include <QPushButton>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "ShellStationTest.h"
#include "TraceRecorder.h"
#include "app/CUIModShowDlg.h"
#include "comm/serial/trace/LogManager.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

using Main = CUIModShowDlg;

// What the port traces when a write begins, when one attempt of it fails, when the close ends
// it, and when it has ended without the line written.
const std::string kWriteBegins = "---------------------------SEND------------------------------";
const std::string kAttemptFailed = "SEND CMD ERROR";
const std::string kWriteEndedByClose = "ポートを閉じるので書き込みをやめた";
const std::string kWriteNotMade = "ポートに書き込めなかった";

class StuckWriteDisconnect : public ShellStationTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        StartStation("sample.json");
        // A hold of the station's port of the test's own, taken before the program holds the
        // port alone, through which the test makes the station take no more bytes.
        m_stationPort = ::open(m_station->SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(m_stationPort, 0);
    }
    void TearDown() override {
        if (m_stationPort >= 0) {
            ::tcflow(m_stationPort, TCOON);
            ::close(m_stationPort);
        }
        ShellStationTest::TearDown();
    }
    // From now on every write of the program waits, as on a station that reads nothing.
    void StopTakingBytes() { ASSERT_EQ(::tcflow(m_stationPort, TCOOFF), 0); }

    int m_stationPort = -1;
    TraceRecorder m_trace;
};

// The user disconnects while the worker writes to a station that takes no bytes: the write ends
// with the close, and the user who chose to disconnect is not asked to retry a lost link.
TEST_F(StuckWriteDisconnect, DisconnectDuringAStuckWriteAsksNoRetry) {
    CShellRun& run = *m_run;
    int writesBefore = 0;
    int attemptsFailedBefore = 0;
    int writesNotMadeBefore = 0;
    const auto writeWaits = [&] {
        return m_trace.CountContaining(kWriteBegins) > writesBefore &&
               m_trace.CountContaining(kAttemptFailed) == attemptsFailedBefore &&
               m_trace.CountContaining(kWriteNotMade) == writesNotMadeBefore;
    };
    run.Script()
        .When("connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverUsb(); })
        .When("started up", [&] { return run.StartedUp(); },
              [&] { UserClick(run.Main().GetDlgItem(Main::kConnectButtonId)); })
        .When("the dialog while connected",
              [&] { return run.AtConnectionDialog() && run.Main().SoftSet().IsConnectedState(); },
              [&] {
                  writesBefore = m_trace.CountContaining(kWriteBegins);
                  attemptsFailedBefore = m_trace.CountContaining(kAttemptFailed);
                  writesNotMadeBefore = m_trace.CountContaining(kWriteNotMade);
                  StopTakingBytes();
              })
        .When("a write waits on the station", writeWaits,
              [&] {
                  UserClick(run.Main().SoftSet().DisconnectButton());
                  EXPECT_FALSE(run.Main().SoftSet().IsConnectedState());
              })
        .When("the write has ended",
              [&] {
                  return m_trace.CountContaining(kWriteNotMade) > writesNotMadeBefore &&
                         LogManager::GetInstance().m_sendFailed == 0 && run.AtConnectionDialog();
              },
              [&] {
                  EXPECT_EQ(run.Main().ConnState(), 0);
                  run.Main().SoftSet().Window()->close();
              })
        .When("back at the main window", [&] { return !run.Main().SoftSet().HasWindow(); },
              [&] { run.Main().EndDialog(IDCANCEL); });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_TRUE(run.Boxes().Seen().empty()) << run.Boxes().Seen().front().text.toStdString();
    EXPECT_EQ(m_trace.CountContaining(kWriteEndedByClose), 1) << "the write was not ended by the close";
}

}  // namespace
