/*
 * Runs the whole program in-process against a simulated station and drives it through its
 * connection dialog, login dialog and main window. Each test builds a CShellRun, queues pairs of a
 * condition and an action on its script, and then calls Run(), which gives control to the program
 * until it ends. The steps are meant to come due in order, so a later condition may use a pointer
 * that an earlier action has set. The last action of each script closes the main window or the
 * connection dialog, since otherwise Run() would have nothing to end it. What the script, the
 * message boxes and the station recorded is checked after Run() or in the steps themselves.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "WebStationRunTest.h"
#include "app/CUIModShowDlg.h"
#include "sim/WebStation.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/dialogs/PassAndIdDlg.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/UserChoice.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/UserTyping.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

// The program run in-process against the simulated station's web API, as a user reaches it:
// the address typed into the connection dialog, the login typed into the login dialog.
class ConnectionInputEndToEnd : public WebStationRunTest {
protected:
    // Leaves a station that accepts "admin" with "right" under Digest; a test that needs another
    // login calls SetLogin again before its run.
    void SetUp() override {
        WebStationRunTest::SetUp();
        StartWebStation("sample.json");
        // A fatal assertion inside StartWebStation leaves only that function, so without this
        // check SetUp would go on and use a station that may not have been made.
        if (!HasFatalFailure()) m_station->SetLogin(ksvsim::WebAuthMode::Digest, "admin", "right");
    }
    // Used as a polled condition, so it must hold up at moments when the dialog is not there yet:
    // the dialog is tested first, then the label's pointer, and only then the label's visibility.
    static bool ShowsRefusal(const PassAndIdDlg& login) {
        return CShellRun::Shown(login) && login.RefusedLabel() != nullptr &&
               login.RefusedLabel()->isVisible();
    }
};

// The box opens with the last address; a user empties it and types letters, five parts, a part
// above 255, and then the station's address with letters among its keys: only four numbers of
// 0 to 255 enable Connect, and Connect reaches the station at exactly what the box shows.
TEST_F(ConnectionInputEndToEnd, TheAddressBoxTakesFourNumbersUpTo255AndConnectsToWhatItShows) {
    std::unique_ptr<CShellRun> run = NewRun();
    // The folder has to exist before the next line, because an ofstream creates a file but not its
    // folder.
    std::filesystem::create_directories(run->UserFolder());
    // Plants the record of an earlier good connection: the address on its second line is what the
    // box opens with. Binary mode keeps the odd "\r\r\n" byte for byte, and the unnamed stream
    // closes at the end of the statement, so the file is complete before Run().
    std::ofstream(run->UserFolder() + "log.vrk", std::ios::binary) << "OK\r\r\n127.0.0.1";
    run->Script()
        .When(
            "connection dialog", [&] { return run->AtConnectionDialog(); },
            [&] {
                // A failed ASSERT in a step leaves only the lambda; here that means Connect is not
                // clicked, while the test function itself goes on after Run().
                CSoftSet& dialog = run->Main().SoftSet();
                QLineEdit* box = dialog.AddressBox()->lineEdit();
                ASSERT_TRUE(box->isVisible());
                ASSERT_EQ(box->text(), "127.0.0.1");
                const struct {
                    const char* keys;
                    const char* shown;
                    bool connect;
                } cases[] = {
                    {"a", "", false},
                    {"ip", "", false},
                    {"127.0.0.1.5", "127.0.0.1.5", false},
                    {"127.0.0.256", "127.0.0.256", false},
                    {"1270.0.0.1", "1270.0.0.1", false},
                    {"h127.0.x0.1/", "127.0.0.1", true},
                };
                for (const auto& c : cases) {
                    // TypeInto has to replace the old text rather than add to it, because each row
                    // expects the box to hold its own characters alone.
                    TypeInto(box, QString::fromLatin1(c.keys));
                    EXPECT_EQ(box->text(), QString::fromLatin1(c.shown)) << c.keys;
                    EXPECT_EQ(dialog.ConnectButton()->isEnabled(), c.connect) << c.keys;
                }
                // Letters into the full box change nothing.
                QTest::keyClicks(box, QStringLiteral("abc"));
                EXPECT_EQ(box->text(), "127.0.0.1");
                // The valid address must stay the last row of the table: the box still holds it
                // here, and a disabled button would ignore the click that starts the connection.
                ASSERT_TRUE(dialog.ConnectButton()->isEnabled());
                UserClick(dialog.ConnectButton());
            })
        .When(
            "login dialog", [&] { return CShellRun::Shown(run->Main().LoginDialog()); },
            [&] {
                // The name and password have to match what SetUp gave the station, or the script
                // would never reach "started up".
                PassAndIdDlg& login = run->Main().LoginDialog();
                TypeInto(login.UserNameBox(), QStringLiteral("admin"));
                TypeInto(login.MaskedPasswordBox(), QStringLiteral("right"));
                UserClick(login.GetDlgItem(PassAndIdDlg::kOkId));
            })
        .When(
            "started up", [&] { return run->StartedUp(); },
            [&] {
                // Connected state and five bound units are what a finished start-up against
                // sample.json gives. The stored address is compared as well, to show that the
                // connection used the text of the box.
                EXPECT_EQ(run->Main().ConnState(), 2);
                EXPECT_EQ(run->Main().BoundCount(), 5);
                EXPECT_EQ(run->Main().SoftSet().StoredAddress(), "127.0.0.1");
                run->Main().EndDialog(IDCANCEL);
            });
    run->Run();
    // If a step never came due, Done() is false and Waiting() names that step, which tells where
    // the program got stuck.
    EXPECT_TRUE(run->Script().Done()) << "waiting for: " << run->Script().Waiting();
    EXPECT_TRUE(run->Boxes().Seen().empty());
}

// An address where nothing listens: the connect is refused, the box keeps what the user typed and
// the next Connect goes there again, not to the address of the last good connection.
TEST_F(ConnectionInputEndToEnd, ARefusedAddressStaysInTheBoxAndTheNextConnectGoesToIt) {
    std::unique_ptr<CShellRun> run = NewRun();
    std::filesystem::create_directories(run->UserFolder());
    std::ofstream(run->UserFolder() + "log.vrk", std::ios::binary) << "OK\r\r\n127.0.0.1";
    // This is a loopback address too, so the attempt stays on this machine, but it differs from
    // the one in log.vrk, and that difference is what the checks below rest on.
    const QString typed = QStringLiteral("127.0.0.9");
    // Set by the first step and read by the later ones; it is null until then.
    CSoftSet* dialog = nullptr;
    // The connection dialog alone proves nothing, since it is also there before the first Connect.
    // The number of boxes seen tells the first refusal from the second, and the progress dialog
    // must be gone before the next click. The count is tested first on purpose: no refusal can
    // come before Connect is clicked, and by then the dialog pointer is set.
    const auto backAtTheDialog = [&](size_t boxes) {
        return run->Boxes().Seen().size() >= boxes && run->AtConnectionDialog() &&
               !CShellRun::Shown(dialog->ProgressDialog());
    };
    run->Script()
        .When(
            "connection dialog", [&] { return run->AtConnectionDialog(); },
            [&] {
                dialog = &run->Main().SoftSet();
                ASSERT_EQ(dialog->AddressBox()->currentText(), "127.0.0.1");
                TypeInto(dialog->AddressBox()->lineEdit(), typed);
                UserClick(dialog->ConnectButton());
            })
        .When(
            "refused", [&] { return backAtTheDialog(1); },
            [&] {
                EXPECT_EQ(dialog->AddressBox()->currentText(), typed);
                EXPECT_TRUE(dialog->ConnectButton()->isEnabled());
                // Nothing is typed in between, so this second attempt shows which address the
                // program itself holds on to.
                UserClick(dialog->ConnectButton());
            })
        .When(
            "refused again", [&] { return backAtTheDialog(2); },
            [&] {
                EXPECT_EQ(dialog->AddressBox()->currentText(), typed);
                // The typed address is stored although neither attempt succeeded.
                EXPECT_EQ(dialog->StoredAddress(), typed);
                EXPECT_TRUE(m_station->Exchanges().empty()) << "no Connect went to the last good address";
                dialog->Window()->close();
            });
    // One answer for each of the two refusals, queued before Run() because the boxes come up while
    // it is running.
    run->Boxes().Answer(IDCANCEL).Answer(IDCANCEL);
    run->Run();
    EXPECT_TRUE(run->Script().Done()) << "waiting for: " << run->Script().Waiting();
    // The loop cannot pass by being empty when the script is done, as its last step waits for two
    // boxes.
    for (const SeenMsgBox& box : run->Boxes().Seen()) EXPECT_EQ(box.text, "Connection to KS refused.");
}

// A typed address outlives a look at the COM ports: back on the IP address, the box still shows
// what was typed, not the last good address, and Connect goes there.
TEST_F(ConnectionInputEndToEnd, ATypedAddressStaysInTheBoxThroughALookAtTheComPorts) {
    std::unique_ptr<CShellRun> run = NewRun();
    std::filesystem::create_directories(run->UserFolder());
    std::ofstream(run->UserFolder() + "log.vrk", std::ios::binary) << "OK\r\r\n127.0.0.1";
    const QString typed = QStringLiteral("127.0.0.9");
    CSoftSet* dialog = nullptr;
    run->Script()
        .When(
            "connection dialog", [&] { return run->AtConnectionDialog(); },
            [&] {
                dialog = &run->Main().SoftSet();
                ASSERT_EQ(dialog->AddressBox()->currentText(), "127.0.0.1");
                TypeInto(dialog->AddressBox()->lineEdit(), typed);
                // Going to USB and back makes the dialog switch its address controls twice, the
                // moment at which the typed text could be replaced by the stored one.
                ChooseItemByClickAt(dialog->KindList(), CSoftSet::kKindUsb);
                ChooseItemByClickAt(dialog->KindList(), CSoftSet::kKindNetwork);
                EXPECT_EQ(dialog->AddressBox()->currentText(), typed);
                UserClick(dialog->ConnectButton());
            })
        .When(
            "refused",
            [&] {
                // Exactly one box is expected here, as this test connects once.
                return run->Boxes().Seen().size() == 1 && run->AtConnectionDialog() &&
                       !CShellRun::Shown(dialog->ProgressDialog());
            },
            [&] {
                EXPECT_EQ(dialog->AddressBox()->currentText(), typed);
                EXPECT_EQ(dialog->StoredAddress(), typed);
                EXPECT_TRUE(m_station->Exchanges().empty()) << "the Connect went to the last good address";
                dialog->Window()->close();
            });
    run->Boxes().Answer(IDCANCEL);
    run->Run();
    EXPECT_TRUE(run->Script().Done()) << "waiting for: " << run->Script().Waiting();
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(run->Boxes().Seen().size(), 1u);
    EXPECT_EQ(run->Boxes().Seen().front().text, "Connection to KS refused.");
}

// Connected over the network on a machine without a station's USB port: switching the open
// connection dialog to "COM Port" does not ask to connect the KS, which is connected.
TEST_F(ConnectionInputEndToEnd, WhileConnectedTheDialogDoesNotAskToConnectTheKs) {
    // Built directly instead of through NewRun(), so the web port must be pointed at the simulated
    // station by hand, and before Run().
    auto run = std::make_unique<CShellRun>();
    run->Environment().webPort = static_cast<uint16_t>(m_station->Port());
    std::filesystem::create_directories(run->UserFolder());
    std::ofstream(run->UserFolder() + "log.vrk", std::ios::binary) << "OK\r\r\n127.0.0.1";
    run->Script()
        .When(
            "connection dialog", [&] { return run->AtConnectionDialog(); }, [&] { run->ConnectOverNetwork(); })
        .When(
            "login dialog", [&] { return CShellRun::Shown(run->Main().LoginDialog()); },
            [&] {
                PassAndIdDlg& login = run->Main().LoginDialog();
                TypeInto(login.UserNameBox(), QStringLiteral("admin"));
                TypeInto(login.MaskedPasswordBox(), QStringLiteral("right"));
                UserClick(login.GetDlgItem(PassAndIdDlg::kOkId));
            })
        .When(
            "started up", [&] { return run->StartedUp(); },
            [&] { UserClick(run->Main().GetDlgItem(CUIModShowDlg::kConnectButtonId)); })
        .When(
            "connection dialog while connected", [&] { return run->AtConnectionDialog(); },
            [&] {
                CSoftSet& dialog = run->Main().SoftSet();
                EXPECT_TRUE(dialog.DisconnectButton()->isVisible());
                ChooseItemByClickAt(dialog.KindList(), CSoftSet::kKindUsb);
                // An empty port list is the situation in which a request to connect the KS could
                // come up; that none did is checked by the empty list of boxes after the run.
                EXPECT_EQ(dialog.PortList()->count(), 0);
                dialog.Window()->close();
            })
        .When(
            "back at the main window", [&] { return run->StartedUp(); },
            [&] {
                // Looking at the COM ports and closing the dialog must leave the network link as
                // it was.
                EXPECT_EQ(run->Main().ConnState(), 2);
                run->Main().EndDialog(IDCANCEL);
            });
    run->Run();
    EXPECT_TRUE(run->Script().Done()) << "waiting for: " << run->Script().Waiting();
    EXPECT_TRUE(run->Boxes().Seen().empty());
}

// A wrong password, with Digest and with Basic: the login dialog comes back saying so, with the
// user name kept, and the right password typed alone then connects.
TEST_F(ConnectionInputEndToEnd, ARefusedLoginIsToldKeepsTheUserNameAndTheRightPasswordConnects) {
    const struct {
        ksvsim::WebAuthMode mode;
        const char* name;
    } modes[] = {{ksvsim::WebAuthMode::Digest, "Digest"}, {ksvsim::WebAuthMode::Basic, "Basic"}};
    // Each mode gets a program run of its own, so nothing the first login left in the dialogs can
    // help the second.
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        // Replaces the login from SetUp. The blank in the user name also has to survive both ways
        // of sending it.
        m_station->SetLogin(mode.mode, "site admin", "right");
        std::unique_ptr<CShellRun> run = NewRun();
        // Set in the login step and dereferenced by the condition of the step after it, so those
        // two steps cannot change places.
        PassAndIdDlg* login = nullptr;
        run->Script()
            .When(
                "connection dialog", [&] { return run->AtConnectionDialog(); },
                [&] { run->ConnectOverNetwork(); })
            .When(
                "login dialog", [&] { return CShellRun::Shown(run->Main().LoginDialog()); },
                [&] {
                    login = &run->Main().LoginDialog();
                    // The first showing must be neutral: no refusal text and no user name.
                    // Otherwise the checks after the wrong password would prove nothing.
                    EXPECT_FALSE(login->RefusedLabel()->isVisible());
                    EXPECT_EQ(login->UserNameBox()->text(), "");
                    TypeInto(login->UserNameBox(), QStringLiteral("site admin"));
                    TypeInto(login->MaskedPasswordBox(), QStringLiteral("wrong"));
                    UserClick(login->GetDlgItem(PassAndIdDlg::kOkId));
                })
            .When(
                "login dialog saying the login was refused", [&] { return ShowsRefusal(*login); },
                [&] {
                    EXPECT_EQ(login->RefusedLabel()->text(), "The user name or password was not accepted.");
                    EXPECT_EQ(login->UserNameBox()->text(), "site admin");
                    // The password box comes back empty while the name stays, so the right
                    // password is not added to the wrong one.
                    EXPECT_EQ(login->MaskedPasswordBox()->text(), "");
                    // Only the password is typed again.
                    TypeInto(login->MaskedPasswordBox(), QStringLiteral("right"));
                    UserClick(login->GetDlgItem(PassAndIdDlg::kOkId));
                })
            .When(
                "started up", [&] { return run->StartedUp(); },
                [&] {
                    EXPECT_EQ(run->Main().ConnState(), 2);
                    EXPECT_EQ(run->Main().BoundCount(), 5);
                    EXPECT_EQ(login->UserName(), "site admin");
                    run->Main().EndDialog(IDCANCEL);
                });
        run->Run();
        EXPECT_TRUE(run->Script().Done()) << "waiting for: " << run->Script().Waiting();
        // The refusal is told inside the login dialog itself, so no message box may have appeared.
        EXPECT_TRUE(run->Boxes().Seen().empty());
    }
}

}  // namespace
