#include <QLabel>
#include <QMessageBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <ostream>
#include <string>

#include "app/CUIModShowDlg.h"
#include "platform/Clock.h"
#include "sim/LiveSwitches.h"
#include "sim/SerialStation.h"
#include "sim/WebStation.h"
#include "ui/framework/DisableSomeTabsCtrl.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/shell/CShellRun.h"
#include "ui/pages/CIOList.h"
#include "ui/pages/CTabIOMntr.h"

namespace {

using Main = CUIModShowDlg;

enum class Road { Usb, Web };

struct FaultCase {
    const char* name;
    Road road;
    const char* faultOn;   // as given on the simulator's standard input
    const char* faultOff;
    // The fault may go on long enough for the link to be given up with the no-response box,
    // answered with Retry; the values are told stale all the same while the link is up.
    bool mayLoseLink;
    // What the status line adds to the time since when the values are old; nothing when the
    // station's replies tell no more than their absence.
    const char* toldWhy = "";
    // The program runs on the system clock, the station's lateness being real time too.
    bool systemClock = false;
    // Only the diagnosis goes stale: the process data keep coming, and the I/O pages show them
    // as current.
    bool diagnosisOnly = false;
    // The box of the link's end, should the link be given up.
    const char* giveUpText = "No response from KS and timed out.";
};

std::string CaseName(const testing::TestParamInfo<FaultCase>& info) { return info.param.name; }
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

constexpr int kIoMonitorTab = 1;
constexpr const char* kToldError = ": the KS answered with an error";
constexpr const char* kToldUnreadable = ": the KS's reply could not be read";
// A step of the injectable clock, less than any request's time-out, so that a reply in flight is
// still taken; the steps go on every 150 ms while the test lets the clock run.
constexpr uint32_t kClockStepMs = 400;

// The program run in-process against the sample station over one road, the station's faults
// switched as a person does on the simulator's standard input.
class StaleValuesEndToEnd : public GuiTest, public testing::WithParamInterface<FaultCase> {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (!GetParam().systemClock) platform::Clock::SetFakeTick(1000);
        std::string error;
        auto model = ksvsim::StationModel::LoadFile(std::string(KSV_SIM_STATIONS_DIR) + "/sample.json", error);
        ASSERT_TRUE(model) << error;
        m_run = std::make_unique<CShellRun>();
        if (GetParam().road == Road::Usb) {
            m_serial = std::make_unique<ksvsim::SerialStation>(std::move(*model));
            ASSERT_TRUE(m_serial->Start(error)) << error;
            m_run->AddStationPort(m_serial->SlavePath());
        } else {
            m_web = std::make_unique<ksvsim::WebStation>(std::move(*model));
            ASSERT_TRUE(m_web->Start(error)) << error;
            m_run->Environment().webPort = static_cast<uint16_t>(m_web->Port());
            // A USB port is listed too, so that the connection dialog opens without asking for one.
            m_run->AddStationPort(m_unplugged.path().toStdString() + "/gone");
        }
        m_switches = std::make_unique<ksvsim::LiveSwitches>(m_serial.get(), m_web.get());
        QObject::connect(&m_clock, &QTimer::timeout, [this] {
            if (m_clockRuns) platform::Clock::AdvanceFakeTick(kClockStepMs);
        });
        if (!GetParam().systemClock) m_clock.start(150);
    }
    void TearDown() override {
        m_clock.stop();
        m_run.reset();
        if (m_serial) m_serial->Stop();
        if (m_web) m_web->Stop();
        platform::Clock::UseSystemClock();
        GuiTest::TearDown();
    }

    void Connect() {
        if (GetParam().road == Road::Usb) {
            m_run->ConnectOverUsb();
        } else {
            m_run->ConnectOverNetwork();
        }
    }
    void Switch(const std::string& line) { ASSERT_EQ(m_switches->Apply(line), "ok") << line; }
    QString StatusLine() const { return m_run->Main().Control(Main::kStatusLine1Id)->text(); }
    // What the status line names as stale.
    QString StaleWhat() const {
        return GetParam().diagnosisOnly ? QStringLiteral("Diagnosis not refreshed since ")
                                        : QStringLiteral("Values not refreshed since ");
    }
    bool ToldStale() const { return StatusLine().startsWith(StaleWhat()); }
    // The I/O monitor draws its values as the status line tells them.
    bool IoMonitorAgrees() const { return !IoMonitorShown() || IoList().AreValuesOld() != GetParam().diagnosisOnly; }
    // The I/O monitor chosen as a user does, by its tab.
    void ShowIoMonitor() {
        QTabBar* bar = m_run->Main().TabCtrl()->TabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(kIoMonitorTab).center());
    }
    CIOList& IoList() const { return *dynamic_cast<CTabIOMntr&>(*m_run->Main().PageObject(kIoMonitorTab)).List(); }
    bool IoMonitorShown() const { return m_run->Main().TabCtrl()->GetCurSel() == kIoMonitorTab; }
    // Connects, shows the I/O monitor, switches the fault on once the values are read and lets
    // the clock run; once the status line tells the values stale (and the I/O monitor, while it is
    // still the page shown, draws them old), the fault goes and the test waits for the values to
    // be fresh again. A reconnect after a no-response box shows the first page again.
    void RunFaultAndRecovery(const std::string& faultOn, const std::string& faultOff) {
        CShellRun& run = *m_run;
        bool drawnAsTold = false;
        // The link's time-out runs on real time, the stale telling on the test's clock: on a loaded
        // machine the no-response box may come first. The fault then goes as the box is answered,
        // and the Retry must still bring the values back fresh.
        bool toldStale = false;
        bool lostBeforeStale = false;
        run.Script()
            .When(
                "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { Connect(); })
            .When(
                "started up", [&] { return run.StartedUp(); },
                [&] {
                    ShowIoMonitor();
                    EXPECT_FALSE(IoList().AreValuesOld());
                    Switch(faultOn);
                    m_clockRuns = true;
                })
            .When(
                "told stale",
                [&] { return lostBeforeStale || (ToldStale() && IoMonitorAgrees()); },
                [&] {
                    toldStale = true;
                    if (lostBeforeStale) return;
                    drawnAsTold = IoMonitorShown();
                    EXPECT_TRUE(StatusLine().endsWith(QString::fromUtf8(GetParam().toldWhy)))
                        << StatusLine().toStdString();
                    EXPECT_EQ(StatusLine().size(), (StaleWhat() + QStringLiteral("00:00:00")).size() +
                                                       QString::fromUtf8(GetParam().toldWhy).size())
                        << StatusLine().toStdString();
                    EXPECT_EQ(run.Main().StatusColor(), Main::kRed);
                    EXPECT_NE(run.Main().ConnState(), 0);
                    Switch(faultOff);
                })
            .When(
                "fresh again",
                [&] {
                    return run.StartedUp() && run.Main().ConnState() != 0 && !ToldStale() &&
                           (!IoMonitorShown() || !IoList().AreValuesOld());
                },
                [&] {
                    m_clockRuns = false;
                    run.Main().EndDialog(IDCANCEL);
                });
        if (GetParam().mayLoseLink) {
            run.Boxes().Then([&](QMessageBox& box) {
                EXPECT_EQ(box.text(), QString::fromUtf8(GetParam().giveUpText));
                if (!toldStale) {
                    lostBeforeStale = true;
                    Switch(faultOff);
                }
                CMsgBoxAnswerer::Click(box, IDRETRY);
            });
        }
        run.Run();
        run.Boxes().ForgetPending();
        EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
        EXPECT_LE(run.Boxes().Seen().size(), GetParam().mayLoseLink ? 1u : 0u);
        if (!GetParam().mayLoseLink) {
            EXPECT_TRUE(drawnAsTold) << "the I/O monitor drew its values other than the status line tells them";
        }
    }

    QTemporaryDir m_unplugged;
    std::unique_ptr<ksvsim::SerialStation> m_serial;
    std::unique_ptr<ksvsim::WebStation> m_web;
    std::unique_ptr<ksvsim::LiveSwitches> m_switches;
    std::unique_ptr<CShellRun> m_run;
    QTimer m_clock;
    bool m_clockRuns = false;
};

// The station stops refreshing the values, whatever the cause; the values are told stale within
// a few poll periods while the link stays up, and fresh again once the fault is gone.
TEST_P(StaleValuesEndToEnd, ValuesNoLongerRefreshedAreToldStaleAndFreshAgainOnRecovery) {
    RunFaultAndRecovery(GetParam().faultOn, GetParam().faultOff);
}

INSTANTIATE_TEST_SUITE_P(
    BothRoads, StaleValuesEndToEnd,
    testing::Values(
        FaultCase{"UsbProcessDataWithWrongChecksums", Road::Usb, "fail 6000 malformed", "fail 6000 off", true, "", false,
                  false, "No response from KS and timed out. Its replies came but could not be read."},
        FaultCase{"UsbProcessDataNeverAnswered", Road::Usb, "fail 6000 silent", "fail 6000 off", true},
        // Each reply comes past the 3 s time-out of its request.
        FaultCase{"UsbEveryReplyFourSecondsLate", Road::Usb, "delay 4000", "delay 0", true, "", true},
        FaultCase{"WebProcessDataHttp500", Road::Web, "fail 6000 http500", "fail 6000 off", false, kToldError},
        FaultCase{"WebProcessDataHttp400", Road::Web, "fail 6000 http400", "fail 6000 off", false, kToldError},
        FaultCase{"WebProcessDataCutJson", Road::Web, "fail 6000 malformed", "fail 6000 off", false, kToldUnreadable},
        // The held request's exchange runs on real time while the program's clock is the test's:
        // on a loaded machine it may give up before the values are told stale.
        FaultCase{"WebProcessDataNeverAnswered", Road::Web, "fail 6000 silent", "fail 6000 off", true},
        FaultCase{"WebStationSilent", Road::Web, "silent on", "silent off", true},
        FaultCase{"WebDiagnosisCutJson", Road::Web, "fail 1000 malformed", "fail 1000 off", false, kToldUnreadable, false,
                  true}),
    CaseName);

}  // namespace
