#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "BothRoadsStationTest.h"
#include "app/CSubDlg.h"
#include "sim/SerialStation.h"
#include "sim/StationModel.h"
#include "sim/WebStation.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/ForceCells.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/shell/CShellRun.h"
#include "ui/kit/shell/OpenUnitPage.h"
#include "ui/pages/CForceIOLDlg.h"
#include "ui/pages/CForceList.h"
#include "ui/units/SubPageId.h"

namespace {

// The IO-Link master, whose inputs and outputs are 256 bytes each: a write of either side's forced
// I/O takes four lines over USB.
constexpr int kMaster = 1;
constexpr size_t kSideBytes = 256;
constexpr uint32_t kPoint = 2;
constexpr int kLinesPerWrite = 4;

// One side of the master with its point 2 forced on, or released.
ksvsim::ForceBlock Side(bool forced) {
    ksvsim::ForceBlock side{ksvsim::Bytes(kSideBytes, 0), ksvsim::Bytes(kSideBytes, 0)};
    if (forced) side.values[0] = side.masks[0] = 1u << kPoint;
    return side;
}

// What the station records of a forced-I/O write of the side.
std::string Recorded(const ksvsim::ForceBlock& side) {
    return ksvsim::ToHex(side.values) + ";" + ksvsim::ToHex(side.masks);
}

// The whole program against a station with an IO-Link master of 256-byte sides, over the
// station's pty or its web API; the user forces and releases the master's I/O on its forced I/O
// page.
class ForcedWritesOfSeveralLines : public BothRoadsStationTest {
protected:
    CForceIOLDlg* Page() {
        return dynamic_cast<CForceIOLDlg*>(m_run->Sub(kMaster).PageOfClass("CForceIOLDlg"));
    }
    bool PageShown() {
        CForceIOLDlg* page = Page();
        return page != nullptr && CShellRun::Shown(*page) &&
               DrawnForceCell(*page->DeviceList(), kPoint).has_value();
    }
    void ShowSide(bool input) {
        UserClick(Page()->GetDlgItem(input ? CForceIOLDlg::kInRadio : CForceIOLDlg::kOutRadio));
    }
    bool InputSideShown() {
        return static_cast<QRadioButton*>(Page()->GetDlgItem(CForceIOLDlg::kInRadio))->isChecked();
    }
    // Whether the page shows point 2 of the side it shows as the station reported it: forced or not.
    bool DeviceShowsPoint(int forced) {
        const std::optional<ForceCellArea> cell = DrawnForceCell(*Page()->DeviceList(), kPoint);
        return cell && cell->forced == forced;
    }
    // Two clicks on point 2 of the side shown force it on; then Apply, which the user confirms.
    void ForceThePointAndApply() {
        ASSERT_TRUE(ClickForceCell(*Page()->EditList(), kPoint));
        ASSERT_TRUE(ClickForceCell(*Page()->EditList(), kPoint));
        m_run->Boxes().Answer(IDYES);
        QTest::mouseClick(static_cast<QPushButton*>(Page()->GetDlgItem(CForceIOLDlg::kApplyButton)),
                          Qt::LeftButton);
    }
    void CancelAllUnits() {
        m_run->Boxes().Answer(IDYES);
        QTest::mouseClick(static_cast<QPushButton*>(Page()->GetDlgItem(CForceIOLDlg::kAllUnitCancelButton)),
                          Qt::LeftButton);
    }
    bool StationHolds(const ksvsim::ForceBlock& inputs, const ksvsim::ForceBlock& outputs) const {
        const ksvsim::StationUnit master = Station().Units()[kMaster];
        return master.inputForce.values == inputs.values && master.inputForce.masks == inputs.masks &&
               master.outputForce.values == outputs.values && master.outputForce.masks == outputs.masks;
    }
    // Connects; once the units are known, the master's forced I/O page is opened.
    CUiScript& ConnectAndOpenThePage() {
        CShellRun& run = *m_run;
        return run.Script()
            .When(
                "connection dialog", [&run] { return run.AtConnectionDialog(); }, [this] { Connect(); })
            .When(
                "started up", [&run] { return run.StartedUp() && run.Main().BoundCount() == 2; },
                [&run] { OpenUnitPage(run, kMaster, kSubPageIolinkForcedIo); })
            .When(
                "forced I/O page drawn", [this] { return PageShown(); }, [] {});
    }
    void EndTheRun() {
        m_run->Sub(kMaster).Window()->hide();
        m_run->Main().EndDialog(IDCANCEL);
    }
    // The forced-I/O writes the station applied, as it records them: what each wrote and the bytes.
    std::vector<std::pair<std::string, std::string>> AppliedForcedWrites() const {
        std::vector<std::pair<std::string, std::string>> applied;
        const ksvsim::StationModel station = Station();
        for (const ksvsim::AppliedWrite& write : station.AppliedWrites())
            if (write.target.find("forced") != std::string::npos)
                applied.emplace_back(write.target, write.bytes);
        return applied;
    }
    std::pair<std::string, std::string> Written(bool input, const ksvsim::ForceBlock& side) const {
        return {Station().WriteTarget(kMaster, input ? "forced input" : "forced output"), Recorded(side)};
    }
    // Over USB, the lines of the forced-I/O writes the station received, one letter each (I a line
    // of a write of the inputs, O of the outputs, - a line of any other request), from the first
    // line of such a write to the last.
    std::string ForcedWriteLines() const {
        std::string seen;
        for (const std::string& line : m_serial->ReceivedLines())
            seen += line.rfind("CMD:5121,", 0) == 0 ? 'I' : line.rfind("CMD:5122,", 0) == 0 ? 'O' : '-';
        const size_t first = seen.find_first_not_of('-');
        return first == std::string::npos ? std::string()
                                          : seen.substr(first, seen.find_last_not_of('-') - first + 1);
    }
    // Both sides written whole, back to back, the inputs first: over USB no line of any other
    // request between the lines of either write, and the station applied both, in that order.
    void ExpectBothWrittenWholeInputsFirst(const ksvsim::ForceBlock& inputs,
                                           const ksvsim::ForceBlock& outputs) {
        EXPECT_EQ(AppliedForcedWrites(), (std::vector<std::pair<std::string, std::string>>{
                                             Written(true, inputs), Written(false, outputs)}));
        if (!OverWeb()) {
            EXPECT_EQ(ForcedWriteLines(),
                      std::string(kLinesPerWrite, 'I') + std::string(kLinesPerWrite, 'O'));
        }
    }
};

// The station starts with point 2 of both sides of the master forced. "All unit cancel" releases
// both: the station holds nothing forced and the page shows both sides released.
TEST_P(ForcedWritesOfSeveralLines, AllUnitCancelReleasesBothSidesOfAMasterWithBigSides) {
    StartStations("iolink-big-sides.json");
    ChangeStation([](ksvsim::StationModel& station) {
        for (const bool input : {true, false}) {
            const ksvsim::ForceBlock forced = Side(true);
            ASSERT_TRUE(station.SetForce(kMaster, input, forced.values, forced.masks));
        }
    });
    CShellRun& run = *m_run;
    ConnectAndOpenThePage()
        .When(
            "the inputs shown forced", [this] { return InputSideShown() && DeviceShowsPoint(1); },
            [this] { ShowSide(false); })
        .When(
            "the outputs shown forced", [this] { return !InputSideShown() && DeviceShowsPoint(1); },
            [this] { CancelAllUnits(); })
        .When(
            "the station released both sides and the page shows the outputs released",
            [this] { return StationHolds(Side(false), Side(false)) && DeviceShowsPoint(0); },
            [this] { ShowSide(true); })
        .When(
            "the page shows the inputs released", [this] { return InputSideShown() && DeviceShowsPoint(0); },
            [this] { EndTheRun(); });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_TRUE(StationHolds(Side(false), Side(false)));
    ExpectBothWrittenWholeInputsFirst(Side(false), Side(false));
    EXPECT_EQ(run.Boxes().Seen().size(), 1u);
}

// The user forces point 2 of the inputs and applies, then at once that of the outputs and applies:
// the second write, made while the first waits, reaches the station whole, after the first.
TEST_P(ForcedWritesOfSeveralLines, TwoWritesAppliedOneAfterTheOtherReachTheStationWholeInTheOrderMade) {
    StartStations("iolink-big-sides.json");
    CShellRun& run = *m_run;
    ConnectAndOpenThePage()
        .When(
            "the inputs shown", [this] { return InputSideShown(); },
            [this] {
                ForceThePointAndApply();
                if (HasFatalFailure()) return;
                ShowSide(false);
                ForceThePointAndApply();
            })
        .When(
            "the station forced both sides and the page shows the outputs forced",
            [this] { return StationHolds(Side(true), Side(true)) && DeviceShowsPoint(1); },
            [this] { EndTheRun(); });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_TRUE(StationHolds(Side(true), Side(true)));
    ExpectBothWrittenWholeInputsFirst(Side(true), Side(true));
    EXPECT_EQ(run.Boxes().Seen().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(BothRoads, ForcedWritesOfSeveralLines, testing::Bool(), RoadName);

}  // namespace
