#include <QLineEdit>
#include <QMessageBox>
#include <QString>

#include "WebStationRunTest.h"
#include "app/CUIModShowDlg.h"
#include "sim/WebStation.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/dialogs/PassAndIdDlg.h"
#include "ui/framework/CTimerTable.h"
#include "ui/framework/MsgBoxResult.h"
#include "ui/iolink/registration/IolinkDeviceSubDlg.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/shell/CIolinkMasterSteps.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

constexpr int kMaster = 5;
constexpr const char* kUser = "admin";
constexpr const char* kPassword = "right";

// The program over the web API against the station of 18 units, which asks for no login at first;
// the IODD files of its IO-Link master's devices are there for the folder chooser.
class ScanThenRetryLogin : public WebStationRunTest {
protected:
    void SetUp() override {
        WebStationRunTest::SetUp();
        m_chooser.Choose(QStringLiteral(KSV_SOURCE_DIR "/tests/sim/iodd"));
        StartRunOnFakeClock("station18.json");
    }

    CFakeFileChooser m_chooser;
};

// A Device scan ends and its progress closes; the station then falls silent, and when the user
// clicks Retry in the box that tells it, it asks for a login it did not ask for before: the login
// dialog opens inside the Retry's connect progress. The closed scan progress must not tick through
// those nested runs (its tick would reach for the bar of a window that is gone), and the program,
// logged in, connects again.
TEST_F(ScanThenRetryLogin, AClosedScanProgressStaysStillThroughARetryThatAsksForALogin) {
    CShellRun& run = *m_run;
    CIolinkMasterSteps master(run, kMaster);
    const auto scanProgressTicking = [&] { return master.Registration().Progress().Timers().Count() != 0; };
    bool tickingAtTheLogin = true;
    CProgDlg* scanProgress = nullptr;
    bool loginOverTheConnectProgress = false;
    int logins = 0;
    // Registered, the scan confirmed, the scan's report of the ports where it found no device read,
    // then the silent station told.
    run.Boxes().Answer(IDOK).Answer(IDYES).Answer(IDOK).Then([&](QMessageBox& box) {
        StepClock(false);
        m_station->SetLogin(ksvsim::WebAuthMode::Digest, kUser, kPassword);
        m_station->ClearFaults();
        m_station->ReleaseHeldReplies();
        EXPECT_FALSE(scanProgressTicking()) << "at the box";
        CMsgBoxAnswerer::Click(box, IDRETRY);
    });
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverNetwork(); })
        .When(
            "started up", [&] { return run.StartedUp(); }, [&] { master.RegisterIoddFiles(); })
        .When(
            "the IODD files registered", [&] { return master.Registered(); }, [&] { master.Scan(); })
        .When(
            "the ports scanned and reported",
            [&] { return run.Boxes().Seen().size() == 3 && master.Scanned(0) && master.Scanned(1); },
            [&] {
                scanProgress = &master.Registration().Progress();
                m_station->AddFault(HeldReplies(-1));
                StepClock(true);
            })
        .When(
            "login dialog after the retry",
            [&] { return run.Boxes().Seen().size() == 4 && CShellRun::Shown(run.Main().LoginDialog()); },
            [&] {
                ++logins;
                tickingAtTheLogin = scanProgressTicking();
                loginOverTheConnectProgress = CShellRun::Shown(run.Main().SoftSet().ProgressDialog());
                PassAndIdDlg& login = run.Main().LoginDialog();
                TypeInto(login.UserNameBox(), QString::fromLatin1(kUser));
                TypeInto(login.MaskedPasswordBox(), QString::fromLatin1(kPassword));
                UserClick(login.GetDlgItem(PassAndIdDlg::kOkId));
            })
        .When(
            "started up after the retry", [&] { return logins == 1 && run.StartedUp(); },
            [&] {
                EXPECT_EQ(run.Main().ConnState(), 2);
                EXPECT_EQ(run.Main().BoundCount(), 18);
                EXPECT_FALSE(scanProgressTicking()) << "connected again";
                EXPECT_EQ(scanProgress, &master.Registration().Progress())
                    << "the scan's own progress dialog checked";
                run.Main().EndDialog(IDCANCEL);
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_FALSE(tickingAtTheLogin) << "the closed scan progress ticks under the login dialog";
    EXPECT_TRUE(loginOverTheConnectProgress);
    EXPECT_EQ(logins, 1);
    ASSERT_EQ(run.Boxes().Seen().size(), 4u);
    EXPECT_EQ(run.Boxes().Seen().back().text, QStringLiteral("No response from KS and timed out."));
}

}  // namespace
