/*
 * Checks that the status area resumes its own refresh after a lost station, one failed retry and
 * one working retry, over USB and over the web API. Both tests hand their way to connect, break,
 * heal and raise errors to one shared script. That script keeps two lists: steps that wait for a
 * state of the window, and answers used up in turn as message boxes appear. They interlock: a step
 * breaks the station, the two box answers carry out the retries, and the next step waits until
 * both boxes have been seen.
 */
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "ShellStationTest.h"
#include "WebStationRunTest.h"
#include "app/CUIModShowDlg.h"
#include "platform/Clock.h"
#include "sim/WebStation.h"
#include "ui/framework/CTimerTable.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

using Main = CUIModShowDlg;

// The jump of the fake clock at each timer tick while the USB station is silent, so that the test
// need not sit out the time-out in real time.
constexpr uint32_t kPastTheTimeOut = 3001;

// The station starts without errors.
void ClearErrors(ksvsim::StationModel& model) {
    for (ksvsim::StationUnit& unit : model.Units()) {
        unit.diagnosis = 0;
        for (std::uint16_t& channel : unit.channelDiagnosis) channel = 0;
    }
}

// The station reports a diagnosis, so every cyclic pass asks its units, and two units report one.
void RaiseErrors(ksvsim::StationModel& model) {
    // Needs a station with at least three units. One bit in each of two units gives the count of 2
    // that StatusShowsErrors waits for.
    model.SetDiagnosis(1);
    model.Units()[1].diagnosis = 0x0001;
    model.Units()[2].diagnosis = 0x0001;
}

// Polled as the last step's condition; the spaces around the count are part of the compared text.
bool StatusShowsErrors(const CShellRun& run) {
    return run.Main().Control(Main::kStatusLine1Id)->text() == QStringLiteral("In error") &&
           run.Main().Control(Main::kStatusLine2Id)->text() == QStringLiteral("  2  errors are occurred.");
}

// The steps common to both transports: connected and started up, the station fails, the first
// Retry fails too, the second one works; then the station reports errors, and the status area
// must follow them on its own refresh.
void ScriptFailedThenWorkingRetry(CShellRun& run, const std::function<void()>& connect,
                                  const std::function<void()>& fail, const std::function<void()>& heal,
                                  const std::function<void()>& raiseErrors) {
    run.Script()
        .When(
            "connection dialog", [&run] { return run.AtConnectionDialog(); }, connect)
        .When(
            "started up", [&run] { return run.StartedUp(); },
            [&run] { EXPECT_TRUE(run.Main().Timers().IsRunning(Main::kStatusTimer)); })
        .When(
            "no error once the diagnoses are read",
            [&run] { return run.Main().Control(Main::kStatusLine1Id)->text() == QStringLiteral("No error"); },
            [fail] { fail(); })
        .When(
            "started up after the second retry",
            [&run] { return run.Boxes().Seen().size() == 2 && run.StartedUp(); },
            [&run, raiseErrors] {
                // The timer must already run before the errors are raised, so that it is the
                // refresh that has to bring them to the status area.
                EXPECT_TRUE(run.Main().Timers().IsRunning(Main::kStatusTimer));
                raiseErrors();
            })
        .When(
            "status follows the station", [&run] { return StatusShowsErrors(run); },
            [&run] { run.Main().EndDialog(IDCANCEL); });
    run.Boxes()
        .Then([&run](QMessageBox& box) {
            // Checked while the box is still open, before the click starts the next attempt.
            EXPECT_FALSE(run.Main().Timers().IsRunning(Main::kStatusTimer)) << "no refresh while off-line";
            CMsgBoxAnswerer::Click(box, IDRETRY);
        })
        .Then([heal](QMessageBox& box) {
            // The station must answer again before Retry is clicked, or this attempt would fail
            // like the first and bring a third box.
            heal();
            CMsgBoxAnswerer::Click(box, IDRETRY);
        });
}

class StatusAfterReconnectUsb : public ShellStationTest {};

TEST_F(StatusAfterReconnectUsb, FollowsTheStationsErrorsAfterAFailedAndAWorkingRetry) {
    StartStation("sample.json");
    m_station->UpdateModel(ClearErrors);
    CShellRun& run = *m_run;
    bool silent = false;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] {
        // The clock jumps just while the station is silent; otherwise exchanges that work would
        // run into the time-out as well.
        if (silent) platform::Clock::AdvanceFakeTick(kPastTheTimeOut);
    });
    clock.start(150);
    ScriptFailedThenWorkingRetry(
        run, [&] { run.ConnectOverUsb(); },
        [&] {
            m_station->AddFault(ksvsim::FaultRule::Make(ksvsim::FaultKind::Silence, std::nullopt, -1));
            silent = true;
        },
        [&] {
            // Ends the jumps before the retry starts, so that the healed station has time to
            // reply.
            silent = false;
            m_station->ClearFaults();
        },
        [&] { m_station->UpdateModel(RaiseErrors); });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    // Stops here on another count. Over USB both boxes carry the same text, because silence shows
    // itself as a time-out each time.
    ASSERT_EQ(run.Boxes().Seen().size(), 2u);
    for (const SeenMsgBox& box : run.Boxes().Seen())
        EXPECT_EQ(box.text, QStringLiteral("No response from KS and timed out."));
}

class StatusAfterReconnectWeb : public WebStationRunTest {
protected:
    void SetUp() override {
        WebStationRunTest::SetUp();
        StartWebStation("sample.json", ClearErrors);
        // A fatal failure inside StartWebStation leaves just that function, so it has to be asked
        // for here before a run is made for the station.
        if (!HasFatalFailure()) m_run = NewRun();
    }
};

// The station drops every connection as soon as it has read the request, until it is healed:
// the link it had is lost; the retry's link never answers.
TEST_F(StatusAfterReconnectWeb, FollowsTheStationsErrorsAfterAFailedAndAWorkingRetry) {
    CShellRun& run = *m_run;
    ksvsim::WebFault dropEvery = ksvsim::WebFault::Of(ksvsim::WebFaultKind::CloseConnection);
    // Keeps the fault in force for the first retry too, until the second box's answer clears it.
    dropEvery.count = -1;
    ScriptFailedThenWorkingRetry(
        run, [&] { run.ConnectOverNetwork(); }, [&] { m_station->AddFault(dropEvery); },
        [&] { m_station->ClearFaults(); }, [&] { m_station->UpdateModel(RaiseErrors); });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_EQ(run.Boxes().Seen().size(), 2u);
    // Unlike over USB, the two texts differ, so the order of the boxes matters here.
    EXPECT_EQ(run.Boxes().Seen()[0].text, QStringLiteral("Connection to KS lost."));
    EXPECT_EQ(run.Boxes().Seen()[1].text, QStringLiteral("No response from KS and timed out."));
}

}  // namespace
