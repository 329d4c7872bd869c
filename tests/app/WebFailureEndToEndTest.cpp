#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "HideCounter.h"
#include "WebStationRunTest.h"
#include "app/CUIModShowDlg.h"
#include "sim/LiveSwitches.h"
#include "sim/WebStation.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/runs/CMsgBoxStyle.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

using Main = CUIModShowDlg;

// The program run against the sample station over the web API, without a login.
class WebFailureEndToEnd : public WebStationRunTest {
protected:
    void SetUp() override {
        WebStationRunTest::SetUp();
        StartRunOnFakeClock("sample.json");
    }
    // Turns a fault switch of the station as a person at the simulator does.
    void Switch(const std::string& line) {
        EXPECT_EQ(ksvsim::LiveSwitches(nullptr, m_station.get()).Apply(line), "ok") << line;
    }
    // How often the station was asked for its unit list.
    size_t UnitListRequests() const {
        size_t count = 0;
        for (const ksvsim::WebStation::Exchange& exchange : m_station->Exchanges())
            if (exchange.path == "/api/v1/order") ++count;
        return count;
    }
};

TEST_F(WebFailureEndToEnd, DisconnectWhileAReplyIsHeldShowsNoBoxAndTheDialogOffLine) {
    CShellRun& run = *m_run;
    const ksvsim::WebFault hold = HeldReplies();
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
            [&] { UserClick(run.Main().SoftSet().DisconnectButton()); })
        .When(
            "off-line in the dialog", [&] { return !run.Main().SoftSet().IsConnectedState(); },
            [&] {
                CSoftSet& dialog = run.Main().SoftSet();
                EXPECT_EQ(run.Main().ConnState(), 0);
                EXPECT_TRUE(dialog.ConnectButton()->isVisible());
                EXPECT_FALSE(dialog.DisconnectButton()->isVisible());
                EXPECT_EQ(run.Main().ConnLampColor(), Main::kRed);
                m_station->ReleaseHeldReplies();
                dialog.EndDialog(IDCANCEL);
            })
        .When(
            "main window back",
            [&] { return !run.Main().SoftSet().HasWindow() && run.Main().Window()->isVisible(); },
            [&] { run.Main().EndDialog(IDCANCEL); });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_TRUE(run.Boxes().Seen().empty()) << run.Boxes().Seen().front().text.toStdString();
}

// Every reply is cut in the middle while the clock runs on: once they have been unreadable for
// longer than the no-response time-out, the link ends with the box a silent station brings, the
// program off-line; with good replies again, Retry connects and starts up.
TEST_F(WebFailureEndToEnd, UnreadableRepliesForLongerThanTheTimeOutBringTheNoResponseBoxAndRetryRecovers) {
    CShellRun& run = *m_run;
    ksvsim::WebFault cutEvery = ksvsim::WebFault::Of(ksvsim::WebFaultKind::BrokenJson);
    cutEvery.count = -1;
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverNetwork(); })
        .When(
            "started up", [&] { return run.StartedUp(); },
            [&] {
                m_station->AddFault(cutEvery);
                StepClock(true);
            })
        .When(
            "started up after the retry", [&] { return run.Boxes().Seen().size() == 1 && run.StartedUp(); },
            [&] {
                EXPECT_EQ(run.Main().ConnState(), 2);
                EXPECT_EQ(run.Main().ConnLampColor(), Main::kGreen);
                run.Main().EndDialog(IDCANCEL);
            });
    run.Boxes().Then([&](QMessageBox& box) {
        StepClock(false);
        EXPECT_EQ(run.Main().ConnState(), 0);
        EXPECT_EQ(run.Main().ConnLampColor(), Main::kRed);
        EXPECT_EQ(run.Main().Control(Main::kStatusLine1Id)->text(), QStringLiteral("Off-line"));
        m_station->ClearFaults();
        CMsgBoxAnswerer::Click(box, IDRETRY);
    });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_EQ(run.Boxes().Seen().size(), 1u);
    EXPECT_EQ(run.Boxes().Seen().front().text, QStringLiteral("No response from KS and timed out."));
    EXPECT_EQ(run.Boxes().Seen().front().buttons, (std::vector<int>{IDCANCEL, IDRETRY}));
}

// A station whose every reply is cut from the first: the connect does not count the cut replies as
// answers and end as if connected with nothing to poll, but ends in the box a silent station brings;
// with good replies again, Retry connects and starts up.
TEST_F(WebFailureEndToEnd, AConnectWhoseRepliesAreAllUnreadableEndsInTheNoResponseBox) {
    CShellRun& run = *m_run;
    ksvsim::WebFault cutEvery = ksvsim::WebFault::Of(ksvsim::WebFaultKind::BrokenJson);
    cutEvery.count = -1;
    m_station->AddFault(cutEvery);
    StepClock(true);
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverNetwork(); })
        .When(
            "started up", [&] { return run.StartedUp(); },
            [&] {
                EXPECT_EQ(run.Boxes().Seen().size(), 1u) << "started up without a box";
                EXPECT_TRUE(run.Main().TabCtrl()->isEnabled()) << "the station's units are polled";
                EXPECT_EQ(run.Main().ConnLampColor(), Main::kGreen);
                run.Main().EndDialog(IDCANCEL);
            });
    run.Boxes().Then([&](QMessageBox& box) {
        StepClock(false);
        EXPECT_EQ(run.Main().ConnState(), 0);
        EXPECT_EQ(run.Main().ConnLampColor(), Main::kRed);
        EXPECT_EQ(run.Main().Control(Main::kStatusLine1Id)->text(), QStringLiteral("Off-line"));
        m_station->ClearFaults();
        CMsgBoxAnswerer::Click(box, IDRETRY);
    });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_EQ(run.Boxes().Seen().size(), 1u);
    EXPECT_EQ(run.Boxes().Seen().front().text, QStringLiteral("No response from KS and timed out."));
    EXPECT_EQ(run.Boxes().Seen().front().buttons, (std::vector<int>{IDCANCEL, IDRETRY}));
}

// The station stops answering and stays silent through a Retry, which fails with a second box; the
// main window stays in view from the first box to the second, through the Retry's progress,
// instead of vanishing for it.
TEST_F(WebFailureEndToEnd, AFailedRetryKeepsTheMainWindowInViewBehindItsBox) {
    CShellRun& run = *m_run;
    bool shownAtTheSecondBox = false;
    HideCounter mainWindowHides;
    const ksvsim::WebFault holdEvery = HeldReplies(-1);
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
                run.Main().EndDialog(IDCANCEL);
            });
    run.Boxes()
        .Then([&](QMessageBox& box) {
            EXPECT_TRUE(run.Main().Window()->isVisible());
            mainWindowHides.Watch(*run.Main().Window());
            UserClick(box.button(CMsgBoxStyle::ButtonOf(IDRETRY)));
        })
        .Then([&](QMessageBox& box) {
            shownAtTheSecondBox = run.Main().Window()->isVisible();
            EXPECT_EQ(mainWindowHides.Hides(), 0) << "the main window was hidden during the Retry";
            StepClock(false);
            m_station->ClearFaults();
            m_station->ReleaseHeldReplies();
            UserClick(box.button(CMsgBoxStyle::ButtonOf(IDCANCEL)));
        });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_EQ(run.Boxes().Seen().size(), 2u);
    for (const SeenMsgBox& box : run.Boxes().Seen())
        EXPECT_EQ(box.text, QStringLiteral("No response from KS and timed out."));
    EXPECT_TRUE(shownAtTheSecondBox);
}

// The unit list comes back cut at every asking: it is asked for again after its time-out, twice,
// and then the connect ends in the box a silent station brings instead of waiting for the units
// without end; with the list readable again, Retry connects and starts up.
TEST_F(WebFailureEndToEnd, AUnitListUnreadableAtEveryAskingEndsTheConnectInTheNoResponseBox) {
    CShellRun& run = *m_run;
    size_t askedBeforeTheBox = 0;
    Switch("fail 2000 malformed");
    StepClock(true);
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverNetwork(); })
        .When(
            "started up after the retry", [&] { return run.Boxes().Seen().size() == 1 && run.StartedUp(); },
            [&] {
                EXPECT_EQ(run.Main().ConnState(), 2);
                EXPECT_TRUE(run.Main().TabCtrl()->isEnabled()) << "the station's units are polled";
                run.Main().EndDialog(IDCANCEL);
            });
    run.Boxes().Then([&](QMessageBox& box) {
        StepClock(false);
        askedBeforeTheBox = UnitListRequests();
        EXPECT_EQ(run.Main().ConnState(), 0);
        EXPECT_EQ(run.Main().Control(Main::kStatusLine1Id)->text(), QStringLiteral("Off-line"));
        Switch("fail 2000 off");
        CMsgBoxAnswerer::Click(box, IDRETRY);
    });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_EQ(askedBeforeTheBox, 3u) << "asked once and sent again twice";
    ASSERT_EQ(run.Boxes().Seen().size(), 1u);
    EXPECT_EQ(run.Boxes().Seen().front().text, QStringLiteral("No response from KS and timed out."));
    EXPECT_EQ(run.Boxes().Seen().front().buttons, (std::vector<int>{IDCANCEL, IDRETRY}));
}

// The unit list comes back cut once and is readable by the time it is asked for again: the
// connect completes without a box.
TEST_F(WebFailureEndToEnd, AUnitListReadableAgainBeforeTheResendsRunOutCompletesTheConnect) {
    CShellRun& run = *m_run;
    Switch("fail 2000 malformed");
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverNetwork(); })
        .When(
            "the unit list came back cut", [&] { return UnitListRequests() == 1; },
            [&] {
                Switch("fail 2000 off");
                StepClock(true);
            })
        .When(
            "started up", [&] { return run.StartedUp(); },
            [&] {
                StepClock(false);
                EXPECT_EQ(run.Main().ConnState(), 2);
                EXPECT_TRUE(run.Main().TabCtrl()->isEnabled()) << "the station's units are polled";
                EXPECT_GE(UnitListRequests(), 2u) << "the unit list was asked for again";
                run.Main().EndDialog(IDCANCEL);
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_TRUE(run.Boxes().Seen().empty()) << run.Boxes().Seen().front().text.toStdString();
}

}  // namespace
