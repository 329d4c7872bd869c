#include <QLabel>
#include <QWidget>

#include "WebStationRunTest.h"
#include "app/CUIModShowDlg.h"
#include "data/DataFreshness.h"
#include "platform/Clock.h"
#include "sim/StationModel.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/CTimerTable.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

using Main = CUIModShowDlg;

// An identity word the program knows no unit kind of.
constexpr std::uint32_t kUnknownUnitWord = 0x41000000;

void EndWithAnUnknownUnit(ksvsim::StationModel& model) {
    ksvsim::StationUnit unknown;
    unknown.word = kUnknownUnitWord;
    model.Units().push_back(unknown);
}

class UnknownUnitStatus : public WebStationRunTest {
protected:
    void SetUp() override {
        WebStationRunTest::SetUp();
        platform::Clock::SetFakeTick(1000);
        StartWebStation("sample.json", EndWithAnUnknownUnit);
        if (!HasFatalFailure()) m_run = NewRun();
    }
};

// A station whose unit list stops at a unit the program does not know is polled no more after the
// connect: the status area asks for a newer program and, however long the link stays up, never
// tells values as not refreshed since the connect.
TEST_F(UnknownUnitStatus, NothingPolledIsNeverToldStale) {
    CShellRun& run = *m_run;
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { run.ConnectOverNetwork(); })
        .When(
            "connected, asking for a newer program",
            [&] {
                return !run.Main().SoftSet().HasWindow() && run.Main().Window()->isVisible() &&
                       run.Main().Control(Main::kStatusLine2Id)->text() ==
                           QStringLiteral("Previous software version. Please update.");
            },
            [&] {
                platform::Clock::AdvanceFakeTick(3 * DataFreshness::kStaleAfterMs);
                run.Main().Timers().Fire(Main::kStatusTimer);
                EXPECT_EQ(run.Main().Control(Main::kStatusLine1Id)->text().toStdString(), "In error");
                EXPECT_EQ(run.Main().Control(Main::kStatusLine2Id)->text().toStdString(),
                          "Previous software version. Please update.");
                EXPECT_EQ(run.Main().ConnState(), Main::kConnectedOverWeb);
                run.Main().EndDialog(IDCANCEL);
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_TRUE(run.Boxes().Seen().empty()) << run.Boxes().Seen().front().text.toStdString();
}

}  // namespace
