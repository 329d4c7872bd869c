#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "ShellStationTest.h"
#include "app/CUIModShowDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/IsAboveAShownWindow.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

using Main = CUIModShowDlg;

class LinkLostEndToEnd : public ShellStationTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        StartStation("sample.json");
    }
};

// The station program ends while the program polls it: the port hangs up, the link ends at once,
// and the box says the connection was lost (not that the station was silent), offering Retry.
TEST_F(LinkLostEndToEnd, StationEndingOverUsbBringsTheLostBoxOffLine) {
    CShellRun& run = *m_run;
    run.Script()
        .When("connection dialog", [&] { return run.AtConnectionDialog(); },
              [&] { QTest::mouseClick(run.Main().SoftSet().ConnectButton(), Qt::LeftButton); })
        .When("started up", [&] { return run.StartedUp(); }, [&] { m_station->Stop(); })
        .When("off-line after the box",
              [&] { return run.Boxes().Seen().size() == 1 && run.Main().ConnState() == 0; },
              [&] { run.Main().EndDialog(IDCANCEL); });
    run.Boxes().Then([&](QMessageBox& box) {
        EXPECT_EQ(run.Main().ConnState(), 0);
        EXPECT_EQ(run.Main().ConnLampColor(), Main::kRed);
        EXPECT_EQ(run.Main().Control(Main::kStatusLine1Id)->text(), QStringLiteral("Off-line"));
        CMsgBoxAnswerer::Click(box, IDCANCEL);
    });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_EQ(run.Boxes().Seen().size(), 1u);
    EXPECT_EQ(run.Boxes().Seen().front().text, QStringLiteral("Connection to KS lost."));
    EXPECT_EQ(run.Boxes().Seen().front().buttons, (std::vector<int>{IDCANCEL, IDRETRY}));
}

// The station program ends and the user answers Retry: its port is gone, so the connect fails
// at once, and the box that tells it stands over the main window it blocks, which stays shown.
TEST_F(LinkLostEndToEnd, ARetryThatCannotOpenThePortIsToldOverTheMainWindow) {
    CShellRun& run = *m_run;
    run.Script()
        .When("connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverUsb(); })
        .When("started up", [&] { return run.StartedUp(); }, [&] { m_station->Stop(); })
        .When("the failed Retry told",
              [&] { return run.Boxes().Seen().size() == 2 && QApplication::activeModalWidget() == nullptr; },
              [&] { run.Main().EndDialog(IDCANCEL); });
    run.Boxes().Answer(IDRETRY).Then([&](QMessageBox& box) {
        EXPECT_TRUE(run.Main().Window()->isVisible());
        EXPECT_EQ(box.parentWidget(), run.Main().Window());
        EXPECT_TRUE(IsAboveAShownWindow(box)) << "the box stands alone";
        CMsgBoxAnswerer::Click(box, IDOK);
    });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_EQ(run.Boxes().Seen().size(), 2u);
    EXPECT_EQ(run.Boxes().Seen()[1].text, QStringLiteral("Failed to communicate with KS."));
}

}  // namespace
