#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "sim/LiveSwitches.h"
#include "sim/SerialStation.h"
#include "sim/SimStationFile.h"
#include "sim/WebStation.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/framework/lists/COwnerDrw_List.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/UserClick.h"
#include "ui/kit/shell/CShellRun.h"
#include "ui/kit/shell/OpenUnitPage.h"
#include "ui/pages/CErrDrow.h"
#include "ui/pages/CNowUnit.h"
#include "ui/pages/CTabErr.h"
#include "ui/pages/CTabPosi.h"

namespace {

using Main = CUIModShowDlg;
using StatusLines = std::pair<QString, QString>;

constexpr int kErrorTab = 3;
// station18.json: units 1 and 15 are 32-point, units 6 and 13 8-point digital input units, one in
// each pass of unit diagnoses, so that a pass read after the station byte dropped cannot clear
// them all.
constexpr int kDigitalInput = 1;
constexpr int kPoints = 32;
const char* const kRaisedUnits[] = {"01", "06", "0D", "0F"};
constexpr int kUnitColumn = 1;
constexpr int kCodeColumn = 4;
constexpr int kTextColumn = 5;
constexpr int kChannelColumn = 3;
// The current-status page's columns of a digital unit.
constexpr int kNowCodeColumn = 3;
constexpr int kNowTextColumn = 4;

const QString kReading = QStringLiteral("Reading the diagnoses...");
const QString kNoError = QStringLiteral("No error");
const QString kInError = QStringLiteral("In error");

void ClearErrors(ksvsim::StationModel& model) {
    model.SetDiagnosis(0);
    for (ksvsim::StationUnit& unit : model.Units()) {
        unit.diagnosis = 0;
        for (std::uint16_t& channel : unit.channelDiagnosis) channel = 0;
    }
}

// Every distinct pair of status lines the main window showed, in order, looked at every 5 ms.
class StatusHistory {
public:
    explicit StatusHistory(const CShellRun& run) : m_run(run) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Look(); });
        m_timer.start(5);
    }
    const std::vector<StatusLines>& Seen() const { return m_seen; }
    // Also called by a step that ends the run on what it saw: the last lines may come between
    // two looks of the timer.
    void Look() {
        if (!m_run.IsRunning()) return;
        const StatusLines now{m_run.Main().Control(Main::kStatusLine1Id)->text(),
                              m_run.Main().Control(Main::kStatusLine2Id)->text()};
        if (m_seen.empty() || m_seen.back() != now) m_seen.push_back(now);
    }

private:
    const CShellRun& m_run;
    QTimer m_timer;
    std::vector<StatusLines> m_seen;
};

// The whole program against the simulated station over its pty (false) or its web API (true).
class StationDiagnosisRoad : public GuiTest, public testing::WithParamInterface<bool> {
protected:
    void StartStations(const std::string& file, void (*prepare)(ksvsim::StationModel&)) {
        ksvsim::StationModel model = SimStationFromFile(file);
        prepare(model);
        m_serial = std::make_unique<ksvsim::SerialStation>(model);
        m_web = std::make_unique<ksvsim::WebStation>(model);
        std::string error;
        ASSERT_TRUE(m_serial->Start(error)) << error;
        ASSERT_TRUE(m_web->Start(error)) << error;
        m_run = std::make_unique<CShellRun>();
        m_run->AddStationPort(m_serial->SlavePath());
        m_run->Environment().webPort = static_cast<uint16_t>(m_web->Port());
        m_switches = std::make_unique<ksvsim::LiveSwitches>(m_serial.get(), m_web.get());
    }
    void TearDown() override {
        m_run.reset();
        if (m_serial) m_serial->Stop();
        if (m_web) m_web->Stop();
        GuiTest::TearDown();
    }
    void Connect() {
        if (GetParam())
            m_run->ConnectOverNetwork();
        else
            m_run->ConnectOverUsb();
    }
    void Switch(const std::string& line) { ASSERT_EQ(m_switches->Apply(line), "ok") << line; }
    StatusLines Status() const {
        return {m_run->Main().Control(Main::kStatusLine1Id)->text(),
                m_run->Main().Control(Main::kStatusLine2Id)->text()};
    }
    CTabErr& ErrorPage() const { return *static_cast<CTabErr*>(m_run->Main().Page(kErrorTab)); }
    CNowUnit& NowPage() const {
        return *dynamic_cast<CNowUnit*>(m_run->Sub(kDigitalInput).PageOfClass("CNowUnit"));
    }
    void ClickErrorTab() {
        QTabBar* bar = m_run->Main().TabCtrl()->TabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kErrorTab).center());
    }
    // A double click on the unit's picture on the unit configuration page opens its sub-window
    // on its current status.
    void OpenUnitWindow(int unit) { ::OpenUnitWindow(*m_run, unit); }
    // The error page's rows as (unit, channel, code, text).
    std::vector<std::vector<QString>> ErrorRows() const {
        CErrDrow& list = *ErrorPage().CurrentErrorList();
        std::vector<std::vector<QString>> rows;
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.push_back({list.GetItemText(row, kUnitColumn), list.GetItemText(row, kChannelColumn),
                            list.GetItemText(row, kCodeColumn), list.GetItemText(row, kTextColumn)});
        return rows;
    }
    // The current-status page's last row: the whole unit's code and texts.
    std::pair<QString, QString> WholeUnitRow() const {
        const COwnerDrw_List& list = *NowPage().DetailList();
        const int row = list.GetItemCount() - 1;
        return {list.GetItemText(row, kNowCodeColumn), list.GetItemText(row, kNowTextColumn)};
    }
    void SwitchRaisedUnits(const char* word) {
        for (const char* unit : kRaisedUnits) Switch(std::string("diag ") + unit + " " + word);
    }
    bool ShowsRaisedErrors() const {
        return Status() == StatusLines{kInError, QStringLiteral("  8  errors are occurred.")} &&
               ErrorPage().CurrentErrorList()->GetItemCount() == 8 && WholeUnitRow().first == "0x8800";
    }
    bool ShowsNoError() const {
        return Status() == StatusLines{kNoError, QString()} &&
               ErrorPage().CurrentErrorList()->GetItemCount() == 0 &&
               WholeUnitRow() == std::pair<QString, QString>();
    }
    void ExpectRaisedErrors(const char* when) {
        SCOPED_TRACE(when);
        std::vector<std::vector<QString>> expected;
        for (const char* unit : kRaisedUnits) {
            const QString index = QString::number(QString::fromLatin1(unit).toInt(nullptr, 16));
            expected.push_back({index, "255", "0x8000", "Power line error detection"});
            expected.push_back({index, "255", "0x0800", "Unknown error 0x0800"});
        }
        EXPECT_EQ(ErrorRows(), expected);
        const COwnerDrw_List& list = *NowPage().DetailList();
        ASSERT_EQ(list.GetItemCount(), kPoints + 1);
        EXPECT_EQ(list.GetItemText(kPoints, 0), QStringLiteral("Unit"));
        const QString texts = QStringLiteral("Power line error detection Unknown error 0x0800 ");
        EXPECT_EQ(WholeUnitRow(), std::make_pair(QStringLiteral("0x8800"), texts));
    }

    std::unique_ptr<ksvsim::SerialStation> m_serial;
    std::unique_ptr<ksvsim::WebStation> m_web;
    std::unique_ptr<ksvsim::LiveSwitches> m_switches;
    std::unique_ptr<CShellRun> m_run;
};

// The station raises four units' diagnoses, clears them (its diagnosis byte back to 00) and raises
// them again: the status area, the error page and a unit's current-status page follow each step,
// and after a disconnect the error page marks its rows as the last ones read.
TEST_P(StationDiagnosisRoad, StatusAndBothPagesFollowARaiseClearRaiseCycle) {
    StartStations("station18.json", ClearErrors);
    ASSERT_FALSE(HasFatalFailure());
    CShellRun& run = *m_run;
    bool backAtMain = false;
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { Connect(); })
        .When(
            "started up", [&] { return run.StartedUp(); },
            [&] {
                OpenUnitWindow(kDigitalInput);
                ClickErrorTab();
            })
        .When(
            "no error after connect", [&] { return ShowsNoError(); },
            [&] {
                EXPECT_FALSE(ErrorPage().OfflineLabel()->isVisible());
                SwitchRaisedUnits("8800");
            })
        .When(
            "first raise shown", [&] { return ShowsRaisedErrors(); },
            [&] {
                ExpectRaisedErrors("first raise");
                SwitchRaisedUnits("0000");
            })
        .When(
            "cleared", [&] { return ShowsNoError(); }, [&] { SwitchRaisedUnits("8800"); })
        .When(
            "second raise shown", [&] { return ShowsRaisedErrors(); },
            [&] {
                ExpectRaisedErrors("second raise");
                UserClick(run.Main().GetDlgItem(Main::kConnectButtonId));
                backAtMain = true;
            })
        .When(
            "connection dialog again", [&] { return run.AtConnectionDialog(); },
            [&] { UserClick(run.Main().SoftSet().DisconnectButton()); })
        .When(
            "disconnected",
            [&] {
                QPushButton* connect = run.Main().SoftSet().ConnectButton();
                return run.AtConnectionDialog() && connect->isVisible() && connect->isEnabled();
            },
            [&] {
                EXPECT_EQ(Status(), StatusLines(QStringLiteral("Off-line"), QString()));
                EXPECT_EQ(ErrorPage().CurrentErrorList()->GetItemCount(), 8);
                QLabel& note = *ErrorPage().OfflineLabel();
                EXPECT_TRUE(note.isVisible());
                EXPECT_EQ(note.text(), QStringLiteral("Off-line: the rows are the last ones read."));
                run.Main().SoftSet().Window()->close();
            })
        .When(
            "back at the main window", [&] { return backAtMain; },
            [&] {
                EXPECT_EQ(Status(), StatusLines(QStringLiteral("Off-line"), QString()));
                EXPECT_TRUE(ErrorPage().OfflineLabel()->isVisible());
                run.Main().EndDialog(IDCANCEL);
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
}

// Two units in error, one of them outside the first pass of unit diagnoses: from the connect on,
// the status area says that it is reading until every unit has been read, and then shows both
// errors at once, never "No error" or a count on its way up.
void TwoUnitsInError(ksvsim::StationModel& model) {
    ClearErrors(model);
    model.Units()[1].diagnosis = 0x8000;
    model.Units()[13].diagnosis = 0x8000;
    model.SetDiagnosis(1);
}

TEST_P(StationDiagnosisRoad, StatusSaysReadingUntilEveryUnitsDiagnosisIsRead) {
    StartStations("station18.json", TwoUnitsInError);
    ASSERT_FALSE(HasFatalFailure());
    CShellRun& run = *m_run;
    StatusHistory history(run);
    const StatusLines twoErrors{kInError, QStringLiteral("  2  errors are occurred.")};
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { Connect(); })
        .When(
            "both errors shown", [&] { return run.StartedUp() && Status() == twoErrors; },
            [&] {
                history.Look();
                run.Main().EndDialog(IDCANCEL);
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    std::vector<StatusLines> connected;
    for (const StatusLines& lines : history.Seen())
        if (lines.first == kReading || lines.first == kNoError || lines.first == kInError)
            connected.push_back(lines);
    const std::vector<StatusLines> expected{{kReading, QString()}, twoErrors};
    EXPECT_EQ(connected, expected);
}

INSTANTIATE_TEST_SUITE_P(Roads, StationDiagnosisRoad, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Web" : "Usb"; });

}  // namespace
