#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "WebStationRunTest.h"
#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "sim/WebStation.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/dialogs/PassAndIdDlg.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/shell/CRetryClick.h"
#include "ui/kit/shell/CShellRun.h"
#include "ui/units/UnitCatalogue.h"

namespace {

using Main = CUIModShowDlg;

void AnswerLogin(PassAndIdDlg& login, const char* user, const char* password) {
    TypeInto(login.UserNameBox(), QString::fromLatin1(user));
    TypeInto(login.MaskedPasswordBox(), QString::fromLatin1(password));
    UserClick(login.GetDlgItem(PassAndIdDlg::kOkId));
}

class EndToEndWeb : public WebStationRunTest {
protected:
    void SetUp() override {
        WebStationRunTest::SetUp();
        StartWebStation("sample.json");
        if (HasFatalFailure()) return;
        m_station->SetLogin(ksvsim::WebAuthMode::Digest, "admin", "right");
        if (!HasFatalFailure()) m_run = NewRun();
    }

    using RetryClick = CRetryClick::When;

    void DropDuringTheConnectProgressThenRetry(RetryClick click) {
        CShellRun& run = *m_run;
        bool connectingAtTheBox = false;
        CRetryClick retry(click);
        m_station->AddFault(ksvsim::WebFault::Of(ksvsim::WebFaultKind::CloseConnection, 0x3010));
        run.Script()
            .When(
                "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverNetwork(); })
            .When(
                "login dialog", [&] { return CShellRun::Shown(run.Main().LoginDialog()); },
                [&] { AnswerLogin(run.Main().LoginDialog(), "admin", "right"); })
            // The disconnect forgot the login: the new connection asks for it again.
            .When(
                "login dialog after the retry",
                [&] { return run.Boxes().Seen().size() == 1 && CShellRun::Shown(run.Main().LoginDialog()); },
                [&] { AnswerLogin(run.Main().LoginDialog(), "admin", "right"); })
            .When(
                "started up after the retry", [&] { return run.Boxes().Seen().size() == 1 && run.StartedUp(); },
                [&] {
                    EXPECT_EQ(run.Main().ConnState(), 2);
                    EXPECT_EQ(run.Main().BoundCount(), 5);
                    run.Main().EndDialog(IDCANCEL);
                });
        run.Boxes().Then([&](QMessageBox& box) {
            connectingAtTheBox = run.Main().SoftSet().HasWindow();
            retry.Click(box, run.Main());
        });

        run.Run();

        EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
        EXPECT_TRUE(connectingAtTheBox);
        EXPECT_TRUE(retry.Made());
        ASSERT_EQ(run.Boxes().Seen().size(), 1u);
        EXPECT_EQ(run.Boxes().Seen().front().text, QStringLiteral("Connection to KS lost."));
    }
};

TEST_F(EndToEndWeb, DigestLoginAskedAgainAfterAWrongPasswordThenBindsAndAStoppedServerGivesOneBox) {
    CShellRun& run = *m_run;
    int logins = 0;
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverNetwork(); })
        .When(
            "login dialog", [&] { return CShellRun::Shown(run.Main().LoginDialog()); },
            [&] {
                ++logins;
                AnswerLogin(run.Main().LoginDialog(), "admin", "wrong");
            })
        .When(
            "login dialog again", [&] { return CShellRun::Shown(run.Main().LoginDialog()); },
            [&] {
                ++logins;
                AnswerLogin(run.Main().LoginDialog(), "admin", "right");
            })
        .When(
            "started up", [&] { return run.StartedUp(); },
            [&] {
                EXPECT_EQ(run.Main().ConnState(), 2);
                EXPECT_EQ(run.Main().BoundCount(), 5);
                for (int unit = 0; unit < 5; ++unit) {
                    const CSubDlg& sub = run.Sub(unit);
                    EXPECT_EQ(sub.TitleLabel()->text(),
                              QString::asprintf("NO.%02d ", unit) + MakeUnitTitle(sub.UnitIdWord()));
                    EXPECT_NE(sub.UnitIdWord(), 0u);
                }
                m_station->Stop();
            })
        .When(
            "off-line after the box",
            [&] { return run.Boxes().Seen().size() == 1 && run.Main().ConnState() == 0; },
            [&] { run.Main().EndDialog(IDCANCEL); });
    run.Boxes().Then([&](QMessageBox& box) {
        EXPECT_EQ(run.Main().ConnLampColor(), Main::kRed);
        CMsgBoxAnswerer::Click(box, IDCANCEL);
    });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_EQ(logins, 2);
    ASSERT_EQ(run.Boxes().Seen().size(), 1u);
    EXPECT_EQ(run.Boxes().Seen().front().text, QStringLiteral("Connection to KS lost."));
}

// The station drops the connection while the connection's progress dialog is still open (a
// unit's settings read loses its connection): the lost link ends the progress dialog with 7 (by
// itself or through the box's ending of open dialogs) and brings the box once while the
// connection dialog's run is still on the stack; Retry reconnects
// only once that run has returned (Qt refuses a dialog run from inside its own run, with a
// warning that fails the test), asks for the login again and binds every unit.
TEST_F(EndToEndWeb, SilentDuringTheConnectProgressReconnectsOnceTheDialogsHaveEnded) {
    DropDuringTheConnectProgressThenRetry(RetryClick::AtOnce);
}

// The same, with the Retry clicked as the ended link's start-up, which goes on, prepares its
// binding: its first bind step comes only once the Retry has connected again, and is not the new
// start-up's.
TEST_F(EndToEndWeb, ARetryClickedAsTheEndedLinksStartUpPreparesItsBindingBindsEveryUnit) {
    DropDuringTheConnectProgressThenRetry(RetryClick::WithTheEndedStartUpsTick);
}

}  // namespace
