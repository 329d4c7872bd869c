/*
 * Forces one output point through the program's own windows and follows it to the simulated
 * station and back into the pages that report forcing, then releases it and checks that the marks
 * are gone. The same test body runs over USB and over the web API, with the parameter choosing
 * both the way to connect and the station whose masks are read. Script steps wait until the
 * station and the redrawn device list agree before the other pages are checked.
 */
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "platform/Clock.h"
#include "sim/SerialStation.h"
#include "sim/SimStationFile.h"
#include "sim/WebStation.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/kit/ForceCells.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/shell/CShellRun.h"
#include "ui/kit/shell/OpenUnitPage.h"
#include "ui/pages/CForceDlg.h"
#include "ui/pages/CForceList.h"
#include "ui/pages/CManifoldListCtl.h"
#include "ui/pages/CNowUnit.h"
#include "ui/pages/CTabIOMem.h"
#include "ui/pages/CTabIOMntr.h"
#include "ui/pages/CTabPosi.h"
#include "ui/units/SubPageId.h"

namespace {

// Index of the output unit under test. It serves alike for the station's unit list, the sub-window
// and the row in the I/O memory list, so the station file must keep the unit in this place.
constexpr int kOutput16 = 1;

// Refreshes the page first, so the rows show the present state. The mask 0x04 is bit 2 (1 << 2),
// the bit of output point 2.
bool MonitorMarks(CTabIOMntr& monitor) {
    monitor.UpdateView();
    for (int row = 0; row < monitor.List()->GetItemCount(); ++row) {
        const IoListRow& shown = monitor.List()->Row(row);
        if (shown.byUnitNumber == kOutput16 && (shown.parts[0].forceMask[1] & 0x04) != 0) return true;
    }
    return false;
}

// What the I/O memory page says of the unit's forcing.
QString MemoryMark(CShellRun& run) {
    // A missing page gives a text of its own, because an empty result is what the test expects
    // after the release and must not come from a page that is not there.
    auto* memory = dynamic_cast<CTabIOMem*>(run.Main().PageObject(2));
    if (memory == nullptr || !memory->HasWindow()) return QStringLiteral("no page");
    memory->UpdateView();
    return memory->UnitList()->GetItemText(kOutput16, 6);
}

// The whole program, started in-process against the simulated station with a 16-point output
// unit: its output point 2 forced through the unit's sub-window, over the station's pty or its
// web API, and released again.
class ForcingThroughTheProgram : public GuiTest, public testing::WithParamInterface<bool> {
protected:
    // Both stations are started whichever way is tested. The run is made last, since it needs the
    // serial path and the web port, which are asked for only after the start.
    void SetUp() override {
        GuiTest::SetUp();
        std::string error;
        ASSERT_TRUE(m_serial.Start(error)) << error;
        ASSERT_TRUE(m_web.Start(error)) << error;
        m_run = std::make_unique<CShellRun>();
        m_run->AddStationPort(m_serial.SlavePath());
        m_run->Environment().webPort = static_cast<uint16_t>(m_web.Port());
    }
    // The program goes before the stations it is connected to. If the set-up stopped early, m_run
    // is still null and the reset does nothing.
    void TearDown() override {
        m_run.reset();
        m_serial.Stop();
        m_web.Stop();
        GuiTest::TearDown();
    }
    bool OverWeb() const { return GetParam(); }
    // Reads the station the program is connected to; the other one never hears of the forcing. The
    // masks are returned by value, as the snapshot ends with this call.
    ksvsim::Bytes StationMasks() const {
        const ksvsim::StationModel model = OverWeb() ? m_web.ModelSnapshot() : m_serial.ModelSnapshot();
        return model.Units()[kOutput16].outputForce.masks;
    }
    void Connect() {
        if (OverWeb())
            m_run->ConnectOverNetwork();
        else
            m_run->ConnectOverUsb();
    }
    // The station holds the masks, and the device list, drawn again, shows the point forced or not.
    bool StationAndListShow(const ksvsim::Bytes& masks, uint32_t point, int forced) {
        // The station is asked first, and a cell not yet drawn counts as not there, so a script
        // condition can call this again and again until both sides agree.
        if (StationMasks() != masks) return false;
        const std::optional<ForceCellArea> cell = DrawnForceCell(*ForcePage().DeviceList(), point);
        return cell && cell->forced == forced;
    }
    CSubDlg& Sub() { return m_run->Sub(kOutput16); }
    // The result is dereferenced at once, so call this only when the unit is bound and has its
    // forcing page.
    CForceDlg& ForcePage() { return *dynamic_cast<CForceDlg*>(Sub().PageOfClass("CForceDlg")); }
    void ClickPoint(uint32_t point) { ASSERT_TRUE(ClickForceCell(*ForcePage().EditList(), point)); }

    // Two separate stations from the same file, so both start with the same units but do not share
    // their masks.
    ksvsim::SerialStation m_serial{SimStationFromFile("forcing16.json")};
    ksvsim::WebStation m_web{SimStationFromFile("forcing16.json")};
    std::unique_ptr<CShellRun> m_run;
};

TEST_P(ForcingThroughTheProgram, APointForcedInTheSubWindowReachesTheStationAndIsReleased) {
    CShellRun& run = *m_run;
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); },
            [&] { Connect(); })
        .When(
            "started up",
            [&] {
                return run.StartedUp() && run.Main().BoundCount() == 2;
            },
            [&] { OpenUnitPage(run, kOutput16, kSubPageForcedIo); })
        .When(
            "forced I/O page drawn",
            [&] {
                // Clicks need the place of a drawn cell, so a visible window is not enough: point
                // 2 must have been painted in the edit list.
                if (!ForcePage().Window()->isVisible()) return false;
                return DrawnForceCell(*ForcePage().EditList(), 2).has_value();
            },
            [&] {
                // Two clicks take the point from its initial state to forced on, which is checked
                // in the edit list before anything is applied.
                ClickPoint(2);
                ClickPoint(2);
                const std::optional<ForceCellArea> cell = DrawnForceCell(*ForcePage().EditList(), 2);
                ASSERT_TRUE(cell);
                EXPECT_EQ(cell->forced, 1);
                EXPECT_EQ(cell->style & CForceList::kStyleOn, CForceList::kStyleOn);
                // Queued before the click, so that the answer is ready for the question the button
                // brings.
                run.Boxes().Answer(IDYES);
                QTest::mouseClick(static_cast<QPushButton*>(ForcePage().GetDlgItem(CForceDlg::kApplyButton)),
                                  Qt::LeftButton);
            })
        .When(
            "forced at the station and read back",
            [&] { return StationAndListShow({0x04, 0x00}, 2, 1); },
            [&] {
                // Reached once the masks are {0x04, 0x00}: 16 points take two bytes, and point 2
                // is bit 2 of the first. The condition has just found this cell, so it is used
                // without a check.
                EXPECT_EQ(DrawnForceCell(*ForcePage().DeviceList(), 2)->style & CForceList::kStyleOn,
                          CForceList::kStyleOn);
                auto* status = dynamic_cast<CNowUnit*>(Sub().PageOfClass("CNowUnit"));
                ASSERT_NE(status, nullptr);
                status->UpdateView();
                // isVisibleTo asks whether the label would show if the page's window did, so the
                // status page need not be the open tab.
                EXPECT_TRUE(status->GetDlgItem(CNowUnit::kForcedLabel)->isVisibleTo(status->Window()));
                auto* monitor = dynamic_cast<CTabIOMntr*>(run.Main().PageObject(1));
                ASSERT_NE(monitor, nullptr);
                EXPECT_TRUE(MonitorMarks(*monitor));
                EXPECT_EQ(MemoryMark(run), QStringLiteral("I/O forcing"));
                // Each question needs its own answer; this one is for cancelling the forcing of
                // all units.
                run.Boxes().Answer(IDYES);
                QTest::mouseClick(
                    static_cast<QPushButton*>(ForcePage().GetDlgItem(CForceDlg::kAllUnitCancelButton)),
                    Qt::LeftButton);
            })
        .When(
            "released at the station and read back",
            [&] { return StationAndListShow({0x00, 0x00}, 2, 0); },
            [&] {
                auto* status = dynamic_cast<CNowUnit*>(Sub().PageOfClass("CNowUnit"));
                status->UpdateView();
                EXPECT_FALSE(status->GetDlgItem(CNowUnit::kForcedLabel)->isVisibleTo(status->Window()));
                EXPECT_FALSE(MonitorMarks(*dynamic_cast<CTabIOMntr*>(run.Main().PageObject(1))));
                // An empty text means the page is there and carries no mark, since a missing page
                // would give "no page".
                EXPECT_EQ(MemoryMark(run), QString());
                Sub().Window()->hide();
                run.Main().EndDialog(IDCANCEL);
            });
    run.Run();
    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
}

// Bool gives false and then true, so the test runs first as Usb and then as WebApi.
INSTANTIATE_TEST_SUITE_P(BothRoads, ForcingThroughTheProgram, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WebApi") : std::string("Usb");
                         });

}  // namespace
