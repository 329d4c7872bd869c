#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QObject>
#include <QWidget>
#include <ostream>
#include <string>
#include <vector>

#include "WebStationRunTest.h"
#include "app/CUIModShowDlg.h"
#include "sim/LiveSwitches.h"
#include "sim/WebStation.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/runs/CMsgBoxStyle.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

using Main = CUIModShowDlg;

// What the station turns into while the first box is open, before the user clicks Retry: a
// command of the simulator's live switches.
struct RetryCase {
    const char* name;
    const char* stationFile;
    const char* change;
};

void PrintTo(const RetryCase& c, std::ostream* out) {
    *out << c.name;
}

// Each showing of the connect progress made by a Retry (the connection dialog closed), and whether
// it was a window of the main window's, which keeps it above that window.
class RetryProgressShows : public QObject {
public:
    explicit RetryProgressShows(const CShellRun& run) : m_run(run) { qApp->installEventFilter(this); }
    ~RetryProgressShows() override { qApp->removeEventFilter(this); }
    int Shows() const { return m_shows; }
    int ShowsApart() const { return m_apart; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !m_run.IsRunning()) return false;
        CSoftSet& dialog = m_run.Main().SoftSet();
        if (dialog.HasWindow() || watched != dialog.ProgressDialog().Window()) return false;
        ++m_shows;
        if (static_cast<QWidget*>(watched)->parentWidget() != m_run.Main().Window()) ++m_apart;
        return false;
    }

private:
    const CShellRun& m_run;
    int m_shows = 0;
    int m_apart = 0;
};

class RetryAttemptEndToEnd : public WebStationRunTest, public ::testing::WithParamInterface<RetryCase> {
protected:
    void SetUp() override {
        WebStationRunTest::SetUp();
        StartRunOnFakeClock(GetParam().stationFile);
    }
};

// The station falls silent and the first box offers Retry; before the user clicks it the station
// comes back with a unit order the program cannot take. The Retry's attempt ends: a box offers
// Retry and Cancel again over the main window, the connect progress gone rather than waiting
// for ever behind it; Cancel leaves the program off-line.
TEST_P(RetryAttemptEndToEnd, ARetryMeetingAUnitOrderItCannotTakeEndsAndIsTold) {
    CShellRun& run = *m_run;
    run.SetDeadline(90000);
    const ksvsim::WebFault holdEvery = HeldReplies(-1);
    RetryProgressShows progressShows(run);
    bool progressShownAtTheSecondBox = true;
    bool mainWindowShownAtTheSecondBox = false;
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverNetwork(); })
        .When(
            "started up", [&] { return run.StartedUp(); },
            [&] {
                m_station->AddFault(holdEvery);
                StepClock(true);
            })
        .When(
            "off-line after the second box",
            [&] { return run.Boxes().Seen().size() == 2 && run.Main().ConnState() == 0; },
            [&] {
                EXPECT_TRUE(run.Main().Window()->isVisible());
                EXPECT_FALSE(CShellRun::Shown(run.Main().SoftSet().ProgressDialog()));
                run.Main().EndDialog(IDCANCEL);
            });
    run.Boxes()
        .Then([&](QMessageBox& box) {
            m_station->ClearFaults();
            m_station->ReleaseHeldReplies();
            EXPECT_EQ(ksvsim::LiveSwitches(nullptr, m_station.get()).Apply(GetParam().change), "ok");
            UserClick(box.button(CMsgBoxStyle::ButtonOf(IDRETRY)));
        })
        .Then([&](QMessageBox& box) {
            progressShownAtTheSecondBox = CShellRun::Shown(run.Main().SoftSet().ProgressDialog());
            mainWindowShownAtTheSecondBox = run.Main().Window()->isVisible();
            StepClock(false);
            UserClick(box.button(CMsgBoxStyle::ButtonOf(IDCANCEL)));
        });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_EQ(run.Boxes().Seen().size(), 2u);
    const SeenMsgBox& told = run.Boxes().Seen().back();
    EXPECT_EQ(told.text.toStdString(), "Faild to get unit information");
    EXPECT_EQ(told.buttons, (std::vector<int>{IDCANCEL, IDRETRY}));
    EXPECT_FALSE(progressShownAtTheSecondBox) << "the connect progress still open under the box";
    EXPECT_TRUE(mainWindowShownAtTheSecondBox);
    EXPECT_EQ(progressShows.Shows(), 1);
    EXPECT_EQ(progressShows.ShowsApart(), 0)
        << "the Retry's progress a window of its own, which the main window can cover";
}

INSTANTIATE_TEST_SUITE_P(, RetryAttemptEndToEnd,
                         ::testing::Values(RetryCase{"NineteenUnits", "station18.json", "units overfill"},
                                           RetryCase{"UnitOrderHttp400", "sample.json", "fail 2000 http400"}),
                         [](const ::testing::TestParamInfo<RetryCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
