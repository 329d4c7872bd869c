#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdint>

#include "BothRoadsStationTest.h"
#include "app/CUIModShowDlg.h"
#include "sim/StationModel.h"
#include "ui/framework/CDlgTmpTab.h"
#include "ui/framework/DisableSomeTabsCtrl.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/pages/CTabPosi.h"

namespace {

using Main = CUIModShowDlg;

// An identity word the program knows no unit kind of.
constexpr std::uint32_t kUnknownUnitWord = 0x41000000;
// The units of forcing16.json.
constexpr size_t kKnownUnits = 2;

class UnitsChangeRetry : public BothRoadsStationTest {
protected:
    // What the main window shows of a station whose unit list stops at an unknown unit.
    void ExpectTheViewOfAStationWithAnUnknownUnit() {
        Main& main = m_run->Main();
        EXPECT_TRUE(main.TabCtrl()->isVisible()) << "no tab control";
        EXPECT_FALSE(main.TabCtrl()->isEnabled());
        auto* posi = dynamic_cast<CTabPosi*>(main.PageObject(0));
        ASSERT_NE(posi, nullptr);
        EXPECT_TRUE(posi->Window()->isVisible()) << "no unit strip";
        posi->Window()->repaint();
        EXPECT_EQ(posi->PictureAreas().size(), kKnownUnits);
        EXPECT_EQ(main.Control(Main::kStatusLine2Id)->text(),
                  QStringLiteral("Previous software version. Please update."));
    }
    // The status refresh may tell of the unknown unit before the start-up's tick has shown the
    // tabs for it: the start-up has settled once it waits for nothing more (state 3).
    bool AskingForANewerProgram() const {
        return LinkUp() && m_run->Main().Window()->isVisible() && m_run->Main().StartupState() == 3 &&
               m_run->Main().Control(Main::kStatusLine2Id)->text() ==
                   QStringLiteral("Previous software version. Please update.");
    }
};

// The station's unit list stops at a unit the program does not know: from the start, or once
// its units changed under a running link and the user answered Retry. Either way the main window
// shows that station as a fresh connect to it does.
TEST_P(UnitsChangeRetry, IntoAStationStoppingAtAnUnknownUnitShowsWhatAFreshConnectShows) {
    const auto endWithAnUnknownUnit = [](ksvsim::StationModel& model) {
        ksvsim::StationUnit unknown;
        unknown.word = kUnknownUnitWord;
        model.Units().push_back(unknown);
    };
    for (const bool changedUnderTheLink : {false, true}) {
        SCOPED_TRACE(changedUnderTheLink ? "after a units change and Retry" : "a fresh connect");
        StartStations("forcing16.json");
        CShellRun& run = *m_run;
        run.Script().When(
            "connection dialog", [&run] { return run.AtConnectionDialog(); }, [this] { Connect(); });
        if (changedUnderTheLink) {
            run.Boxes().Answer(IDRETRY);
            run.Script().When(
                "started up", [&run] { return run.StartedUp() && run.Main().BoundCount() == kKnownUnits; },
                [&] {
                    ChangeStation(endWithAnUnknownUnit);
                    // The checksum pass reads the unit order again.
                    run.Main().Timers().Fire(Main::kGroup1Timer);
                });
        } else {
            ChangeStation(endWithAnUnknownUnit);
        }
        const size_t boxes = changedUnderTheLink ? 1 : 0;
        run.Script().When(
            "connected, asking for a newer program",
            [&] { return run.Boxes().Seen().size() == boxes && AskingForANewerProgram(); },
            [&] {
                ExpectTheViewOfAStationWithAnUnknownUnit();
                run.Main().EndDialog(IDCANCEL);
            });
        run.SetDeadline(60000);

        run.Run();

        EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
        ASSERT_EQ(run.Boxes().Seen().size(), boxes);
        if (changedUnderTheLink) {
            EXPECT_EQ(run.Boxes().Seen()[0].text,
                      QStringLiteral("The units of the KS have changed. Reconnect to read them again."));
        }
        EndRun();
    }
}

INSTANTIATE_TEST_SUITE_P(BothRoads, UnitsChangeRetry, testing::Bool(), RoadName);

}  // namespace
