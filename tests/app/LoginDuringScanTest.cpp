#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QWindow>

#include "WebStationRunTest.h"
#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "sim/WebStation.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/dialogs/PassAndIdDlg.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/iolink/registration/IolinkDeviceSubDlg.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/CUiScript.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/shell/CIolinkMasterSteps.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

constexpr int kMaster = 5;
constexpr const char* kUser = "admin";
constexpr const char* kPassword = "right";
// The devices' names, read last in a scan.
constexpr uint16_t kVendorNameIndex = 0x10;
constexpr uint16_t kProductIdIndex = 0x13;

// The program over the web API against the station of 18 units, which asks for no login at first;
// the folder the user registers holds the IODD file of one of the master's two devices only, so
// that a scan ends with a box naming the port whose file is missing.
class LoginDuringScan : public WebStationRunTest {
protected:
    void SetUp() override {
        WebStationRunTest::SetUp();
        const QString file = QStringLiteral("KSSim-IO8-20240601-IODD1.1.xml");
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(KSV_SOURCE_DIR "/tests/sim/iodd/") + file, m_folder.filePath(file)));
        m_chooser.Choose(m_folder.path());
        StartRunOnFakeClock("station18.json");
    }

    // The script's first steps: connect over the network, then register the folder's IODD file.
    CUiScript& ConnectAndRegister(CIolinkMasterSteps& master) {
        CShellRun& run = *m_run;
        return run.Script()
            .When(
                "connection dialog", [&run] { return run.AtConnectionDialog(); }, [&run] { run.ConnectOverNetwork(); })
            .When(
                "started up", [&run] { return run.StartedUp(); }, [&master] { master.RegisterIoddFiles(); });
    }

    QTemporaryDir m_folder;
    CFakeFileChooser m_chooser;
};

// The station starts asking for a login while a Device scan reads the devices' names: the login
// opens over the scan's progress, in front of the master's sub-window, and the box the scan has to
// tell waits for both to end instead of opening inside their wait.
TEST_F(LoginDuringScan, TheLoginGoesOverTheScanAndTheScansBoxComesAfter) {
    CShellRun& run = *m_run;
    CIolinkMasterSteps master(run, kMaster);
    const auto scanProgressShown = [&] { return CShellRun::Shown(master.Registration().Progress()); };
    const auto loginShown = [&] { return CShellRun::Shown(run.Main().LoginDialog()); };
    QWindow* loginInFrontOf = nullptr;
    QWindow* scanProgressWindow = nullptr;
    size_t boxesAtTheLogin = 0;
    bool modalAtTheBox = true;
    // Registered; the scan confirmed, its first read of a name held until the station asks for a
    // login; the port without its file told.
    run.Boxes()
        .Answer(IDOK)
        .Then([&](QMessageBox& box) {
            ksvsim::WebFault hold = HeldReplies();
            hold.isdu.indexes = {kVendorNameIndex, kProductIdIndex};
            m_station->AddFault(hold);
            CMsgBoxAnswerer::Click(box, IDYES);
        })
        .Then([&](QMessageBox& box) {
            modalAtTheBox = scanProgressShown() || loginShown();
            CMsgBoxAnswerer::Click(box, IDOK);
        });
    ConnectAndRegister(master)
        .When(
            "the IODD file registered", [&] { return master.Registered(); }, [&] { master.Scan(); })
        .When(
            "the scan's name read held", [&] { return ReplyHeld(); },
            [&] {
                m_station->SetLogin(ksvsim::WebAuthMode::Digest, kUser, kPassword);
                m_station->ReleaseHeldReplies();
            })
        .When("login dialog", loginShown,
              [&] {
                  boxesAtTheLogin = run.Boxes().Seen().size();
                  scanProgressWindow = scanProgressShown()
                                           ? master.Registration().Progress().Window()->windowHandle()
                                           : nullptr;
                  QWidget* login = run.Main().LoginDialog().Window();
                  loginInFrontOf = login->windowHandle()->transientParent();
                  EXPECT_EQ(QApplication::activeModalWidget(), login);
                  PassAndIdDlg& dialog = run.Main().LoginDialog();
                  TypeInto(dialog.UserNameBox(), QString::fromLatin1(kUser));
                  TypeInto(dialog.MaskedPasswordBox(), QString::fromLatin1(kPassword));
                  UserClick(dialog.GetDlgItem(PassAndIdDlg::kOkId));
              })
        .When(
            "the scan told and ended",
            [&] { return run.Boxes().Seen().size() == 3 && !scanProgressShown() && !loginShown(); },
            [&] { run.Main().EndDialog(IDCANCEL); });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_EQ(boxesAtTheLogin, 2u) << "a box opened inside the scan's or the login's wait";
    ASSERT_NE(scanProgressWindow, nullptr) << "the login came after the scan";
    EXPECT_EQ(loginInFrontOf, scanProgressWindow) << "the login is not in front of the scan it blocks";
    EXPECT_FALSE(modalAtTheBox) << "the scan's box opened inside a wait";
    ASSERT_EQ(run.Boxes().Seen().size(), 3u);
    EXPECT_TRUE(run.Boxes().Seen()[2].text.contains(QStringLiteral("not registered")))
        << run.Boxes().Seen()[2].text.toStdString();
}

}  // namespace

// The station starts asking for a login while the scan's question is open; the user closes the
// login with its close box, which ends the link, then answers the question Yes (and cancels a
// first wait, should one open). The scan must end by itself after that, told as not sent: none of
// its waits may outlast the link it waits on (the wait for the names of the devices found would).
TEST_F(LoginDuringScan, AScanConfirmedAfterTheLoginWasClosedEndsWithoutAnEndlessWait) {
    CShellRun& run = *m_run;
    CIolinkMasterSteps master(run, kMaster);
    const auto loginShown = [&] { return CShellRun::Shown(run.Main().LoginDialog()); };
    QPointer<QMessageBox> question;
    bool scanReturned = false;
    bool cancelled = false;
    int connectionAtTheEnd = -1;
    // Looked at while the script waits for the scan's end: the user cancels the first wait.
    const auto cancelTheFirstWait = [&] {
        CProgDlg& progress = master.Registration().Progress();
        if (cancelled || !CShellRun::Shown(progress)) return;
        cancelled = true;
        UserClick(progress.GetDlgItem(CProgDlg::kCancelId));
    };
    run.Boxes()
        .Answer(IDOK)
        .Then([&](QMessageBox& box) {
            question = &box;
            m_station->SetLogin(ksvsim::WebAuthMode::Digest, kUser, kPassword);
        })
        .Answer(IDOK);
    ConnectAndRegister(master)
        .When(
            "the IODD file registered", [&] { return master.Registered(); },
            [&] {
                master.Scan();
                scanReturned = true;
            })
        .When("the login over the scan's question", loginShown,
              [&] { run.Main().LoginDialog().Window()->close(); })
        .When(
            "the login closed", [&] { return !loginShown() && !question.isNull(); },
            [&] { CMsgBoxAnswerer::Click(*question, IDYES); })
        .When(
            "the scan ended",
            [&] {
                cancelTheFirstWait();
                return scanReturned;
            },
            [&] {
                connectionAtTheEnd = run.Main().ConnState();
                run.Main().EndDialog(IDCANCEL);
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_EQ(connectionAtTheEnd, 0) << "the closed login left the link up";
    // The link ended before the Yes: the scan is told as not sent.
    ASSERT_FALSE(run.Boxes().Seen().empty());
    EXPECT_EQ(run.Boxes().Seen().back().text, QStringLiteral("The device scan was not sent: there is no link to the KS."));
}
