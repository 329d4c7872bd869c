#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ShellStationTest.h"
#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "sim/FaultPlan.h"
#include "sim/SimStationFile.h"
#include "ui/dialogs/CProgDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/ForceCells.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/shell/CShellRun.h"
#include "ui/kit/shell/OpenUnitPage.h"
#include "ui/pages/CForceDlg.h"

namespace {

using Main = CUIModShowDlg;

constexpr int kOutput16 = 1;
// The connection state while the program talks to the station over its USB port.
constexpr int kConnectedOverUsb = 1;
const char* const kStationFile = "forcing16.json";
constexpr uint16_t kForcedOutputWrite = 0x5122;
const QString kForcedIoMaybeNotMade = QStringLiteral(
    "The change to the forced I/O of unit NO.\u206001 may not have been made: the KS did not confirm it before the link "
    "ended. Check it once connected.");

class ConnectAfterLostLink : public ShellStationTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        StartStation(kStationFile);
    }
    // The station switched on again: its port comes back under the former name, as a USB device
    // plugged in again.
    void RestartStation() {
        m_station = std::make_unique<ksvsim::SerialStation>(SimStationFromFile(kStationFile));
        std::string error;
        ASSERT_TRUE(m_station->Start(error)) << error;
        std::filesystem::remove(m_run->PortPath());
        std::filesystem::create_symlink(m_station->SlavePath(), m_run->PortPath());
    }
    // The station went behind the user's open box: it is switched on again, the box answered No,
    // and the user connects again through the connection dialog.
    CUiScript& ConnectAgainOnceTheLinkEndedBehind(CUiScript& script, QPointer<QMessageBox>& heldBox) {
        CShellRun& run = *m_run;
        return script
            .When("the link ended behind the open box", [&run, &heldBox] { return heldBox && run.Main().ConnState() == 0; },
                  [this, &run, &heldBox] {
                      RestartStation();
                      CMsgBoxAnswerer::Click(*heldBox, IDNO);
                      UserClick(run.Main().GetDlgItem(Main::kConnectButtonId));
                  })
            .When("connection dialog, off-line",
                  [&run] { return run.AtConnectionDialog() && !run.Main().SoftSet().IsConnectedState(); },
                  [&run] { run.ConnectOverUsb(); });
    }
    CForceDlg* ForcePage() { return dynamic_cast<CForceDlg*>(m_run->Sub(kOutput16).PageOfClass("CForceDlg")); }
    size_t ForcedOutputWritesSeen() const {
        size_t seen = 0;
        for (const std::string& line : m_station->ReceivedLines()) seen += line.rfind("CMD:5122,", 0) == 0;
        return seen;
    }
    bool ForcePageDrawn() {
        CForceDlg* page = ForcePage();
        return page != nullptr && page->Window()->isVisible() && DrawnForceCell(*page->EditList(), 0).has_value();
    }
};

// The station goes while a box of the program is open: the box that tells the lost link waits
// behind it, and a quick user answers it and at once connects again through the connection
// dialog to the station switched on again. Only then is the lost link told; its Retry, over a link
// that is up, connects anew, and a Disconnect and a Connect after it connect too.
TEST_F(ConnectAfterLostLink, ARetryToldAfterANewConnectLeavesConnectWorking) {
    CShellRun& run = *m_run;
    QPointer<QMessageBox> heldBox;
    bool disconnected = false;
    int connStateAtEnd = -1;
    run.Script()
        .When("connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverUsb(); })
        .When("started up", [&] { return run.StartedUp() && run.Main().BoundCount() == 2; },
              [&] { OpenUnitPage(run, kOutput16, kSubPageForcedIo); })
        .When("forced I/O page drawn", [&] { return ForcePageDrawn(); },
              [&] { UserClick(ForcePage()->GetDlgItem(CForceDlg::kAllUnitCancelButton)); });
    ConnectAgainOnceTheLinkEndedBehind(run.Script(), heldBox)
        .When("the Retry connecting", [&] { return run.Main().SoftSet().IsConnecting(); }, [] {})
        .When("started up after the Retry",
              [&] {
                  return run.StartedUp() && !run.Main().SoftSet().IsConnecting() &&
                         QApplication::activeModalWidget() == nullptr;
              },
              [&] { UserClick(run.Main().GetDlgItem(Main::kConnectButtonId)); })
        .When("connection dialog while connected",
              [&] { return run.AtConnectionDialog() && run.Main().SoftSet().IsConnectedState(); },
              [&] {
                  CSoftSet& dialog = run.Main().SoftSet();
                  UserClick(dialog.DisconnectButton());
                  ASSERT_TRUE(dialog.ConnectButton()->isEnabled()) << "Connect offered after Disconnect";
                  disconnected = true;
                  UserClick(dialog.ConnectButton());
              })
        .When("started up again or told it could not",
              [&] {
                  return disconnected && ((run.StartedUp() && QApplication::activeModalWidget() == nullptr) ||
                                          run.Boxes().Seen().size() > 2);
              },
              [&] {
                  connStateAtEnd = run.Main().ConnState();
                  run.Main().EndDialog(IDCANCEL);
              });
    run.Boxes()
        .Then([&](QMessageBox& box) {
            heldBox = &box;
            m_station->Stop();
        })
        .Answer(IDRETRY);

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_GE(run.Boxes().Seen().size(), 2u);
    EXPECT_EQ(run.Boxes().Seen()[0].text, QStringLiteral("Cancel the forced I/O settings."));
    EXPECT_EQ(run.Boxes().Seen()[1].text, QStringLiteral("Connection to KS lost."));
    EXPECT_EQ(run.Boxes().Seen().size(), 2u) << run.Boxes().Seen().back().text.toStdString();
    EXPECT_EQ(connStateAtEnd, kConnectedOverUsb);
}

// A forced output is applied and the station never answers it; the station goes while a box of
// the user's is open, so the box that tells the lost link waits behind it, and the user connects
// again through the connection dialog before that box could open. The write the lost link took
// along unanswered is still told: the new link starts without it.
TEST_F(ConnectAfterLostLink, AWriteTheLostLinkTookAlongIsToldWhenTheUserConnectsAgain) {
    CShellRun& run = *m_run;
    QPointer<QMessageBox> heldBox;
    size_t writesBefore = 0;
    run.Script()
        .When("connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverUsb(); })
        .When("started up", [&] { return run.StartedUp() && run.Main().BoundCount() == 2; },
              [&] { OpenUnitPage(run, kOutput16, kSubPageForcedIo); })
        .When("forced I/O page drawn", [&] { return ForcePageDrawn(); },
              [&] {
                  m_station->AddFault(ksvsim::FaultRule::Make(ksvsim::FaultKind::Silence, kForcedOutputWrite, -1));
                  ASSERT_TRUE(ClickForceCell(*ForcePage()->EditList(), 2));
                  ASSERT_TRUE(ClickForceCell(*ForcePage()->EditList(), 2));
                  writesBefore = ForcedOutputWritesSeen();
                  UserClick(ForcePage()->GetDlgItem(CForceDlg::kApplyButton));
              })
        .When("the write reached the silent station", [&] { return ForcedOutputWritesSeen() > writesBefore; },
              [&] { UserClick(ForcePage()->GetDlgItem(CForceDlg::kAllUnitCancelButton)); });
    ConnectAgainOnceTheLinkEndedBehind(run.Script(), heldBox)
        .When("started up again, every box answered",
              [&] {
                  return run.StartedUp() && !run.Main().SoftSet().HasWindow() &&
                         QApplication::activeModalWidget() == nullptr && run.Boxes().Seen().size() >= 4;
              },
              [&] {
                  EXPECT_EQ(run.Main().ConnState(), kConnectedOverUsb);
                  run.Main().EndDialog(IDCANCEL);
              });
    // The write's confirmation, then the user's box the station goes behind; the lost link's
    // box, which now opens over a link that is up, is cancelled, and the writes' box taken.
    run.Boxes()
        .Answer(IDYES)
        .Then([&](QMessageBox& box) {
            heldBox = &box;
            m_station->Stop();
        })
        .Then([](QMessageBox& box) { CMsgBoxAnswerer::Click(box, box.buttons().size() == 1 ? IDOK : IDCANCEL); })
        .Then([](QMessageBox& box) { CMsgBoxAnswerer::Click(box, box.buttons().size() == 1 ? IDOK : IDCANCEL); });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    QStringList told;
    for (const SeenMsgBox& seen : run.Boxes().Seen()) told += seen.text.split(QLatin1Char('\n'));
    EXPECT_EQ(told.count(kForcedIoMaybeNotMade), 1) << told.join(QLatin1String(" | ")).toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Connection to KS lost."))) << told.join(QLatin1String(" | ")).toStdString();
}

// The station goes, and the user's Retry connects to it switched on again while it keeps silent, so
// the Retry's connect progress waits. The user cancels the progress and clicks Connect on the main
// window in the same pass of events, before the Retry's connect has returned: the connection dialog
// opens once that connect has returned, never inside it (where its Connect would run the progress
// again inside the progress's own run, which Qt refuses with a warning that fails the test), and
// the Connect made in it reaches the station.
TEST_F(ConnectAfterLostLink, AConnectClickedAsARetrysProgressIsCancelledConnectsOnceTheRetryHasReturned) {
    CShellRun& run = *m_run;
    bool retryConnectingAtTheDialog = true;
    int connStateAtEnd = -1;
    run.Script()
        .When("connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverUsb(); })
        .When("started up", [&] { return run.StartedUp() && run.Main().BoundCount() == 2; },
              [&] { m_station->Stop(); })
        .When("the Retry's progress shown",
              [&] {
                  CSoftSet& dialog = run.Main().SoftSet();
                  return !dialog.HasWindow() && CShellRun::Shown(dialog.ProgressDialog());
              },
              [&] {
                  UserClick(run.Main().SoftSet().ProgressDialog().GetDlgItem(CProgDlg::kCancelId));
                  UserClick(run.Main().GetDlgItem(Main::kConnectButtonId));
              })
        .When("connection dialog, off-line",
              [&] { return run.AtConnectionDialog() && !run.Main().SoftSet().IsConnectedState(); },
              [&] {
                  retryConnectingAtTheDialog = run.Main().SoftSet().IsConnecting();
                  m_station->ClearFaults();
                  run.ConnectOverUsb();
              })
        .When("started up again", [&] { return run.StartedUp() && QApplication::activeModalWidget() == nullptr; },
              [&] {
                  connStateAtEnd = run.Main().ConnState();
                  run.Main().EndDialog(IDCANCEL);
              });
    run.Boxes().Then([this](QMessageBox& box) {
        RestartStation();
        m_station->AddFault(ksvsim::FaultRule::Make(ksvsim::FaultKind::Silence, std::nullopt, -1));
        CMsgBoxAnswerer::Click(box, IDRETRY);
    });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_FALSE(retryConnectingAtTheDialog) << "the connection dialog opened inside the Retry's connect";
    ASSERT_GE(run.Boxes().Seen().size(), 1u);
    EXPECT_EQ(run.Boxes().Seen()[0].text, QStringLiteral("Connection to KS lost."));
    EXPECT_EQ(run.Boxes().Seen().size(), 1u) << run.Boxes().Seen().back().text.toStdString();
    EXPECT_EQ(connStateAtEnd, kConnectedOverUsb);
}

}  // namespace
