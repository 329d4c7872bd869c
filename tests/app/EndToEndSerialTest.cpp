/*
 * Runs the whole program in-process against a simulated serial station and checks what the user
 * meets when that station stops answering. A test lays down script steps, each a condition to wait
 * for and an action to take, and queues answers for the message boxes it expects; only then does
 * it call Run. While a local silent flag is set, a repeating timer pushes the fake clock past the
 * time-out, so real time-outs are not waited out. The lambdas share their test's locals by
 * reference, and the results stored there are checked after Run returns.
 */
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "HideCounter.h"
#include "ShellStationTest.h"
#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "iodd/IoddDocument.h"
#include "iodd/variables/VariableCollection.h"
#include "platform/Clock.h"
#include "sim/SerialStation.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/CDlgTmpTab.h"
#include "ui/framework/runs/CMsgBoxStyle.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/shell/CRetryClick.h"
#include "ui/kit/shell/CShellRun.h"
#include "ui/units/CUIDataCnv.h"
#include "ui/units/UnitCatalogue.h"

namespace {

using Main = CUIModShowDlg;

// Step of the fake clock for one timer tick. The tests count on a single step being longer than a
// command's time-out.
constexpr uint32_t kPastTheTimeOut = 3001;
constexpr int kIolinkMasterIndex = 4;  // in the sample station

// Counts from the station's start, not from the last call, so a caller that wants to see a new
// command must compare with a count taken earlier.
int StationLinesOf(const ksvsim::SerialStation& station, const std::string& code) {
    const auto lines = station.ReceivedLines();
    // rfind from position 0 can match only at the start of the line, which makes it a prefix test.
    // The comma closes the code: for "2000" a line "CMD:2000,1" counts, while "CMD:20001,1" does
    // not.
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& line) { return line.rfind("CMD:" + code + ",", 0) == 0; }));
}

class EndToEndSerial : public ShellStationTest {
protected:
    // Calls GuiTest's set-up directly and names the station file itself. The tests use m_run and
    // m_station without a check, so both must be there when this returns.
    void SetUp() override {
        GuiTest::SetUp();
        StartStation("sample.json");
    }

    using RetryClick = CRetryClick::When;

    // Shared body of the two tests that lose the station in mid-connection; the parameter only
    // decides when the Retry click is made. The box must come while the connection dialog still
    // has its window, and one Retry must then be enough to start up.
    void SilentDuringTheConnectProgressThenRetry(RetryClick click) {
        CShellRun& run = *m_run;
        // Set from the beginning, unlike in the other tests, because here the timer itself is not
        // started until the progress dialog is seen. Until then the fake clock gets no push from
        // this test.
        bool silent = true;
        bool connectingAtTheBox = false;
        CRetryClick retry(click);
        QTimer clock;
        QObject::connect(&clock, &QTimer::timeout, [&] {
            if (silent) platform::Clock::AdvanceFakeTick(kPastTheTimeOut);
        });
        // Only 0x3010 goes unanswered, so the connection gets far enough to open the progress
        // dialog before it stalls. The fault is in place before Run and stays until the box
        // handler clears it.
        m_station->AddFault(ksvsim::FaultRule::Make(ksvsim::FaultKind::Silence, 0x3010, -1));
        run.Script()
            .When("connection dialog", [&] { return run.AtConnectionDialog(); },
                  [&] { run.ConnectOverUsb(); })
            .When("progress dialog", [&] { return CShellRun::Shown(run.Main().SoftSet().ProgressDialog()); }, [&] { clock.start(150); })
            .When("started up after the retry", [&] { return run.Boxes().Seen().size() == 1 && run.StartedUp(); },
                  [&] {
                      // The step's condition also asks for one box seen, so a start-up finished
                      // without any box cannot be taken for the one after the Retry.
                      ExpectEveryUnitBound(5);
                      EXPECT_EQ(run.Main().ConnState(), 1);
                      run.Main().EndDialog(IDCANCEL);
                  });
        // The order matters: the dialog's state is read before the click can change it, and the
        // clock pushes and the fault are ended before Retry, or the new connection would time out
        // as well.
        run.Boxes().Then([&](QMessageBox& box) {
            connectingAtTheBox = run.Main().SoftSet().HasWindow();
            silent = false;
            m_station->ClearFaults();
            retry.Click(box, run.Main());
        });

        run.Run();

        EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
        EXPECT_TRUE(connectingAtTheBox);
        // The click may be put off until a later tick, so the box having been handled does not yet
        // prove that Retry was pressed.
        EXPECT_TRUE(retry.Made());
        EXPECT_EQ(run.Boxes().Seen().size(), 1u);
    }

    // Every unit bound to its sub-window, titled and with the tabs of its display.
    void ExpectEveryUnitBound(int units) {
        // A converter of the test's own works out the expected page ids from the unit's id word,
        // so the tabs are compared with a list not taken from the window under test.
        CUIDataCnv displays;
        EXPECT_EQ(m_run->Main().BoundCount(), units);
        for (int unit = 0; unit < units; ++unit) {
            SCOPED_TRACE(unit);
            const CSubDlg& sub = m_run->Sub(unit);
            // A failed ASSERT leaves this helper only: the remaining units are skipped, but the
            // calling step goes on.
            ASSERT_NE(sub.UnitIdWord(), 0u);
            // The number is the zero-based index padded to two digits, so unit 3 must read "NO.03
            // " followed by its title.
            EXPECT_EQ(sub.TitleLabel()->text(), QString::asprintf("NO.%02d ", unit) + MakeUnitTitle(sub.UnitIdWord()));
            std::vector<int> ids;
            displays.GetSubPageIds(sub.UnitIdWord(), ids);
            // Has to hold before the loop below, which uses the same index for the ids and for the
            // tabs.
            ASSERT_EQ(sub.TabCtrl()->GetItemCount(), static_cast<int>(ids.size()));
            for (size_t i = 0; i < ids.size(); ++i)
                EXPECT_EQ(sub.TabCtrl()->TabBar()->tabText(static_cast<int>(i)), CSubDlg::SubPageTitle(ids[i]));
        }
    }

};

// Goes through two silences in one run. The first box is answered with Retry and must lead to one
// new connection with all units bound; the second is answered with Cancel and must leave the
// program off-line with its main window in view. One box for each silence makes two in all.
TEST_F(EndToEndSerial, ConnectsBindsEveryUnitThenAnswersASilentStationWithOneReconnectBox) {
    CShellRun& run = *m_run;
    bool hiddenDuringProgress = false;
    bool silent = false;
    int connectsBeforeRetry = 0;
    // While the station is silent, the clock moves past each time-out.
    QTimer clock;
    // The timer runs for the whole test, but it moves the clock only while silent is set;
    // otherwise commands that are being answered would time out too.
    QObject::connect(&clock, &QTimer::timeout, [&] {
        if (silent) platform::Clock::AdvanceFakeTick(kPastTheTimeOut);
    });
    clock.start(150);

    run.Script()
        .When("connection dialog", [&] { return run.AtConnectionDialog(); },
              [&] {
                  CSoftSet& dialog = run.Main().SoftSet();
                  EXPECT_EQ(run.Main().StdDefinitionMap().size(), 2u);
                  for (const char* version : {"1.0", "1.1"}) {
                      ASSERT_EQ(run.Main().StdDefinitionMap().count(version), 1u);
                      const VariableCollection* variables = nullptr;
                      const DatatypeMap* datatypes = nullptr;
                      ASSERT_TRUE(run.Main().StdDefinitionMap().at(version)->GetVariableCollections(variables, datatypes));
                      EXPECT_EQ(variables->GetVariables().count("V_VendorName"), 1u) << version;
                  }
                  // With a single port in the list, the Connect button can be clicked without
                  // choosing one first.
                  ASSERT_EQ(dialog.PortList()->count(), 1);
                  QTest::mouseClick(dialog.ConnectButton(), Qt::LeftButton);
              })
        .When("progress dialog", [&] { return CShellRun::Shown(run.Main().SoftSet().ProgressDialog()); },
              [&] { hiddenDuringProgress = !run.Main().Window()->isVisible(); })
        .When("started up", [&] { return run.StartedUp(); },
              [&] {
                  ExpectEveryUnitBound(5);
                  const CSubDlg& master = run.Sub(kIolinkMasterIndex);
                  for (int port = 0; port < CSubDlg::kPortCount; ++port) {
                      ASSERT_NE(master.Document(port), nullptr);
                      ASSERT_NE(master.DeviceWindow(port), nullptr);
                      EXPECT_FALSE(master.DeviceWindow(port)->Window()->isVisible());
                  }
                  run.Main().ShowSubWindow(1);
                  CDlgTmpTab* first = run.Sub(1).Page(0);
                  EXPECT_TRUE(first->Window()->isVisible());
                  EXPECT_TRUE(first->Timers().IsRunning(CDlgTmpTab::kRefreshTimer));
                  run.Sub(1).Window()->hide();
                  // Taken before the silence begins, as the base for the next step. If it is 1
                  // here, that step waits until the count is above 1 and then expects exactly 2.
                  connectsBeforeRetry = StationLinesOf(*m_station, "2000");
                  // No code is given, so the silence is not limited to one command as it is in the
                  // helper above.
                  m_station->AddFault(ksvsim::FaultRule::Make(ksvsim::FaultKind::Silence, std::nullopt, -1));
                  silent = true;
              })
        .When("started up again",
              [&] { return StationLinesOf(*m_station, "2000") > connectsBeforeRetry && run.StartedUp(); },
              [&] {
                  // The condition is content with any higher count; this check also rules out a
                  // second reconnection.
                  EXPECT_EQ(StationLinesOf(*m_station, "2000"), connectsBeforeRetry + 1);
                  // The script has no second visit to the connection dialog, so the address kept
                  // from the first connection must still be the station's port.
                  EXPECT_EQ(run.Main().SoftSet().StoredAddress().toStdString(), run.PortPath());
                  ExpectEveryUnitBound(5);
                  // Starts the second silence, the one whose box is cancelled.
                  m_station->AddFault(ksvsim::FaultRule::Make(ksvsim::FaultKind::Silence, std::nullopt, -1));
                  silent = true;
              })
        .When("off-line after Cancel", [&] { return run.Boxes().Seen().size() == 2 && run.Main().ConnState() == 0; },
              [&] {
                  EXPECT_EQ(run.Main().ConnLampColor(), Main::kRed);
                  EXPECT_TRUE(run.Main().Window()->isVisible());
                  run.Main().EndDialog(IDCANCEL);
              });
    // Common to both boxes. It stops the clock pushes and clears the fault before the caller
    // clicks, because a Retry needs a station that answers.
    const auto offLineBox = [&](QMessageBox& box) {
        silent = false;
        EXPECT_EQ(run.Main().ConnLampColor(), Main::kRed);
        EXPECT_EQ(run.Main().Control(Main::kStatusLine1Id)->text(), QStringLiteral("Off-line"));
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        m_station->ClearFaults();
    };
    // The answers are used in the order given: Retry for the first box, Cancel for the second.
    run.Boxes()
        .Then([&](QMessageBox& box) {
            offLineBox(box);
            CMsgBoxAnswerer::Click(box, IDRETRY);
        })
        .Then([&](QMessageBox& box) {
            offLineBox(box);
            CMsgBoxAnswerer::Click(box, IDCANCEL);
        });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_TRUE(hiddenDuringProgress);
    ASSERT_EQ(run.Boxes().Seen().size(), 2u);
    for (const SeenMsgBox& box : run.Boxes().Seen()) {
        EXPECT_EQ(box.text, QStringLiteral("No response from KS and timed out."));
        // The whole list is compared, so an extra button or another order fails as well.
        EXPECT_EQ(box.buttons, (std::vector<int>{IDCANCEL, IDRETRY}));
    }
}

// The station falls silent while the connection's progress dialog is still open: the given-up
// command ends it with 7, and its box comes once the tick that gave up has returned; Retry
// reconnects only once that run and the connection dialog's have returned (Qt refuses a dialog run
// from inside its own run, with a warning that fails the test), and binds every unit.
TEST_F(EndToEndSerial, SilentDuringTheConnectProgressReconnectsOnceTheDialogsHaveEnded) {
    SilentDuringTheConnectProgressThenRetry(RetryClick::AtOnce);
}

// The same, with the Retry clicked as the ended link's start-up, which goes on, prepares its
// binding: its first bind step comes only once the Retry has connected again, and is not the new
// start-up's.
TEST_F(EndToEndSerial, ARetryClickedAsTheEndedLinksStartUpPreparesItsBindingBindsEveryUnit) {
    SilentDuringTheConnectProgressThenRetry(RetryClick::WithTheEndedStartUpsTick);
}

// A Retry into a station that stays silent fails with a second box; the main window stays in view
// from the first box to the second, through the Retry's progress, instead of vanishing for it.
TEST_F(EndToEndSerial, AFailedRetryKeepsTheMainWindowInViewBehindItsBox) {
    CShellRun& run = *m_run;
    bool silent = false;
    bool shownAtTheFirstBox = false;
    bool shownAtTheSecondBox = false;
    // Starts watching only at the first box, so hiding the main window during the first
    // connection, which is expected, is not counted.
    HideCounter mainWindowHides;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] {
        if (silent) platform::Clock::AdvanceFakeTick(kPastTheTimeOut);
    });
    clock.start(150);
    run.Script()
        .When("connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverUsb(); })
        .When("started up", [&] { return run.StartedUp(); },
              [&] {
                  // Not cleared at the first box, unlike in the other tests: the Retry has to meet
                  // the same silence and fail.
                  m_station->AddFault(ksvsim::FaultRule::Make(ksvsim::FaultKind::Silence, std::nullopt, -1));
                  silent = true;
              })
        .When("off-line after the second box",
              [&] { return run.Boxes().Seen().size() == 2 && run.Main().ConnState() == 0; },
              [&] {
                  EXPECT_TRUE(run.Main().Window()->isVisible());
                  run.Main().EndDialog(IDCANCEL);
              });
    run.Boxes()
        .Then([&](QMessageBox& box) {
            shownAtTheFirstBox = run.Main().Window()->isVisible();
            // Must come before the click, or a hide caused by the Retry could be missed.
            mainWindowHides.Watch(*run.Main().Window());
            UserClick(box.button(CMsgBoxStyle::ButtonOf(IDRETRY)));
        })
        .Then([&](QMessageBox& box) {
            shownAtTheSecondBox = run.Main().Window()->isVisible();
            // Visibility at the two boxes alone would miss a window that was hidden and shown
            // again in between; the count catches it.
            EXPECT_EQ(mainWindowHides.Hides(), 0) << "the main window was hidden during the Retry";
            silent = false;
            m_station->ClearFaults();
            UserClick(box.button(CMsgBoxStyle::ButtonOf(IDCANCEL)));
        });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_EQ(run.Boxes().Seen().size(), 2u);
    for (const SeenMsgBox& box : run.Boxes().Seen())
        EXPECT_EQ(box.text, QStringLiteral("No response from KS and timed out."));
    // Both flags start as false, so a box that never came fails here too.
    EXPECT_TRUE(shownAtTheFirstBox);
    EXPECT_TRUE(shownAtTheSecondBox);
}

}  // namespace
