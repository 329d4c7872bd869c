#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "BothRoadsStationTest.h"
#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "e2e/RefusingRoad.h"
#include "sim/LiveSwitches.h"
#include "ui/dialogs/CSelectCHDlg.h"
#include "ui/framework/CDlgTmpTab.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/WhenOpen.h"
#include "ui/pages/CNowUnit.h"
#include "ui/units/UnitCatalogue.h"

namespace {

// The digital unit of forcing16.json, with ON counts.
constexpr int kUnit = 1;
constexpr uint32_t kUnitWord = 0x2C100002;
// Refreshes of the status page shown again: more than the one that would find the refusal.
constexpr int kRefreshesAfterReopening = 5;

// The program against a station that refuses every unit mail on the road the parameter names.
class RefusedClearClosedWindow : public BothRoadsStationTest {
protected:
    void SetUp() override {
        BothRoadsStationTest::SetUp();
        StartStations("forcing16.json");
        m_switches = std::make_unique<ksvsim::LiveSwitches>(m_serial.get(), m_web.get());
    }
    CSubDlg& Sub() const { return m_run->Sub(kUnit); }
    CNowUnit& StatusPage() const { return dynamic_cast<CNowUnit&>(*Sub().PageOfClass("CNowUnit")); }
    // The user resets the ON counts of every point and closes the unit's window with its close box
    // at once, before the station's answer can be looked at.
    void ResetAllOnCountsAndCloseTheWindow() {
        CSelectCHDlg& dialog = StatusPage().SelectDialog();
        WhenOpen(dialog, [&dialog] {
            UserClick(dialog.Button(CSelectCHDlg::kSelectAllId));
            UserClick(dialog.Button(CSelectCHDlg::kOkId));
        });
        UserClick(StatusPage().GetDlgItem(CNowUnit::kResetOnCountsButton));
        Sub().Window()->close();
    }

    std::unique_ptr<ksvsim::LiveSwitches> m_switches;
};

// The station refuses the ON-count reset after the unit's window was closed: the refusal is told
// as it comes, over the main window, naming the unit; showing the window again tells it no more.
TEST_P(RefusedClearClosedWindow, ARefusalThatComesAfterTheWindowClosedIsToldAtOnceNamingTheUnit) {
    CShellRun& run = *m_run;
    const RefusingRoad& road = OverWeb() ? kWebRefusing400 : kUsbRefusing;
    int refreshesAfterReopening = 0;
    QWidget* mainWindow = nullptr;
    run.Boxes().Answer(IDOK);
    run.Script()
        .When(
            "connection dialog", [&run] { return run.AtConnectionDialog(); }, [this] { Connect(); })
        .When(
            "started up", [&run] { return run.StartedUp(); }, [&run] { run.Main().ShowSubWindow(kUnit); })
        .When(
            "the status page shown with its reset button",
            [this] {
                return CShellRun::Shown(StatusPage()) &&
                       StatusPage().GetDlgItem(CNowUnit::kResetOnCountsButton)->isEnabled();
            },
            [&] {
                ASSERT_EQ(m_switches->Apply(road.fault), "ok");
                ResetAllOnCountsAndCloseTheWindow();
            })
        .When(
            "the refusal told", [&run] { return run.Boxes().Pending() == 0; },
            [&] {
                EXPECT_FALSE(Sub().Window()->isVisible());
                mainWindow = run.Main().Window()->window();
                run.Main().ShowSubWindow(kUnit);
            })
        .When(
            "the status page refreshed again",
            [&] {
                if (CShellRun::Shown(StatusPage())) StatusPage().Timers().Fire(CDlgTmpTab::kRefreshTimer);
                return CShellRun::Shown(StatusPage()) && ++refreshesAfterReopening > kRefreshesAfterReopening;
            },
            [&run] { run.Main().EndDialog(IDCANCEL); });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_EQ(run.Boxes().Seen().size(), 1u) << "told once";
    const SeenMsgBox& told = run.Boxes().Seen()[0];
    EXPECT_EQ(told.text.split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("NO.\u206001 ") + MakeUnitTitle(kUnitWord),
                           QStringLiteral("The KS refused the Off_On cycle reset.")}));
    EXPECT_EQ(told.owner, mainWindow);
}

INSTANTIATE_TEST_SUITE_P(BothRoads, RefusedClearClosedWindow, testing::Bool(), RoadName);

}  // namespace
