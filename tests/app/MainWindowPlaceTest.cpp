/*
 * Runs the whole program through one connect and three reconnects and compares the main window's
 * position after each with where it was first moved. The steps are all queued before the run
 * starts, and a shared count of connects ties each one to its round.
 */
#include <QPoint>
#include <QPushButton>
#include <vector>

#include "ShellStationTest.h"
#include "app/CUIModShowDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/MsgBoxResult.h"
#include "ui/kit/UserClick.h"

namespace {

using Main = CUIModShowDlg;

constexpr int kReconnects = 3;

class MainWindowPlace : public ShellStationTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        StartStation("sample.json");
    }
};

// Each reconnect hides the main window while the station is read again; it comes back where the
// user had put it, not where a window manager would place a new window.
TEST_F(MainWindowPlace, TheMainWindowStaysWhereTheUserLeftItAcrossThreeReconnects) {
    CShellRun& run = *m_run;
    QPoint left;
    std::vector<QPoint> after;
    int connects = 0;
    const auto reconnect = [&] {
        CSoftSet& dialog = run.Main().SoftSet();
        // Until the count rises, the next round's "started up" step cannot match, even if the
        // program still reports the earlier start-up.
        UserClick(dialog.DisconnectButton());
        ++connects;
        run.ConnectOverUsb();
    };
    run.Script().When(
        "connection dialog", [&] { return run.AtConnectionDialog(); },
        [&] {
            ++connects;
            run.ConnectOverUsb();
        });
    // Three reconnects make four start-ups: round 1 moves the window, rounds 2 to 4 record where
    // it is.
    for (int round = 1; round <= kReconnects + 1; ++round) {
        // The round is captured by value because the steps run after this loop has ended; the
        // other locals outlive the run.
        run.Script().When(
            "started up", [&, round] { return connects == round && run.StartedUp(); },
            [&, round] {
                if (round == 1) {
                    // As the user drags it by its title bar.
                    run.Main().Window()->move(run.Main().Window()->pos() + QPoint(37, 23));
                    left = run.Main().Window()->pos();
                } else {
                    after.push_back(run.Main().Window()->pos());
                }
                if (round == kReconnects + 1) {
                    run.Main().EndDialog(IDCANCEL);
                    return;
                }
                UserClick(run.Main().GetDlgItem(Main::kConnectButtonId));
            });
        if (round <= kReconnects)
            run.Script().When(
                "connection dialog again",
                [&, round] { return connects == round && run.AtConnectionDialog(); }, reconnect);
    }

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    // This also fails if a round recorded no position, as exactly three are expected.
    EXPECT_EQ(after, std::vector<QPoint>(kReconnects, left));
}

}  // namespace
