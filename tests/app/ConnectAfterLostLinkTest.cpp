#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <string>

#include "ShellStationTest.h"
#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "sim/SimStationFile.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/MsgBoxResult.h"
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
    CForceDlg* ForcePage() { return dynamic_cast<CForceDlg*>(m_run->Sub(kOutput16).PageOfClass("CForceDlg")); }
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
              [&] { UserClick(ForcePage()->GetDlgItem(CForceDlg::kAllUnitCancelButton)); })
        .When("the link ended behind the open box", [&] { return heldBox && run.Main().ConnState() == 0; },
              [&] {
                  RestartStation();
                  CMsgBoxAnswerer::Click(*heldBox, IDNO);
                  UserClick(run.Main().GetDlgItem(Main::kConnectButtonId));
              })
        .When("connection dialog, off-line",
              [&] { return run.AtConnectionDialog() && !run.Main().SoftSet().IsConnectedState(); },
              [&] { run.ConnectOverUsb(); })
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

}  // namespace
