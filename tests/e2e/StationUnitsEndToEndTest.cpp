#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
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
#include "ui/framework/MsgBoxResult.h"
#include "ui/kit/CMsgBoxAnswerer.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

using Main = CUIModShowDlg;

enum class Road { Usb, Web };

std::string RoadName(const testing::TestParamInfo<Road>& info) { return info.param == Road::Usb ? "Usb" : "WebApi"; }

// A step of the injectable clock, less than any request's time-out, so that a reply in flight is
// still taken; the steps go on every 150 ms while the test lets the clock run.
constexpr uint32_t kClockStepMs = 400;
// Longer than the time after which values not refreshed are told stale.
constexpr uint32_t kWellPastStaleMs = 15000;

// The whole program run in-process against a simulated station over one road, the station
// changed as a person does on the simulator's standard input.
class StationUnitsEndToEnd : public GuiTest, public testing::WithParamInterface<Road> {
protected:
    void TearDown() override {
        m_clock.stop();
        m_run.reset();
        if (m_serial) m_serial->Stop();
        if (m_web) m_web->Stop();
        platform::Clock::UseSystemClock();
        GuiTest::TearDown();
    }

    void StartStation(const char* file) {
        platform::Clock::SetFakeTick(1000);
        std::string error;
        auto model = ksvsim::StationModel::LoadFile(std::string(KSV_SIM_STATIONS_DIR) + "/" + file, error);
        ASSERT_TRUE(model) << error;
        m_run = std::make_unique<CShellRun>();
        if (OverUsb()) {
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
        QObject::connect(&m_clock, &QTimer::timeout, [] { platform::Clock::AdvanceFakeTick(kClockStepMs); });
        m_clock.start(150);
    }
    bool OverUsb() const { return GetParam() == Road::Usb; }
    void Connect() {
        if (OverUsb())
            m_run->ConnectOverUsb();
        else
            m_run->ConnectOverNetwork();
    }
    void Switch(const std::string& line) { ASSERT_EQ(m_switches->Apply(line), "ok") << line; }
    QString StatusLine() const { return m_run->Main().Control(Main::kStatusLine1Id)->text(); }
    bool ToldStale() const { return StatusLine().startsWith(QStringLiteral("Values not refreshed since ")); }
    int StationUnitCount() const {
        return static_cast<int>((OverUsb() ? m_serial->ModelSnapshot() : m_web->ModelSnapshot()).Units().size());
    }

    QTemporaryDir m_unplugged;
    std::unique_ptr<ksvsim::SerialStation> m_serial;
    std::unique_ptr<ksvsim::WebStation> m_web;
    std::unique_ptr<ksvsim::LiveSwitches> m_switches;
    std::unique_ptr<CShellRun> m_run;
    QTimer m_clock;
};

// Units taken out of or added to the running station: the user is told once, over the main
// window, that the station's units changed, and a Retry reconnects and shows the units it has now.
TEST_P(StationUnitsEndToEnd, UnitsChangedUnderTheProgramAreToldOnceWithAReconnect) {
    StartStation("sample.json");
    CShellRun& run = *m_run;
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { Connect(); })
        .When(
            "started up with five units", [&] { return run.StartedUp() && run.Main().BoundCount() == 5; },
            [&] { Switch("units drop 01"); })
        .When(
            "told and reconnected with four units",
            [&] { return run.Boxes().Seen().size() == 1 && run.StartedUp() && run.Main().BoundCount() == 4; },
            [&] { Switch("units add 01"); })
        .When(
            "told again and reconnected with five units",
            [&] { return run.Boxes().Seen().size() == 2 && run.StartedUp() && run.Main().BoundCount() == 5; },
            [&] {
                EXPECT_NE(run.Main().ConnState(), 0);
                run.Main().EndDialog(IDCANCEL);
            });
    for (int change = 0; change < 2; ++change) {
        run.Boxes().Then([&](QMessageBox& box) {
            EXPECT_EQ(run.Main().ConnState(), 0) << "the link ends before the box asks";
            CMsgBoxAnswerer::Click(box, IDRETRY);
        });
    }

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_EQ(run.Boxes().Seen().size(), 2u) << "one box for each change, nothing else";
    for (const SeenMsgBox& box : run.Boxes().Seen()) {
        EXPECT_EQ(box.text, QStringLiteral("The units of the KS have changed. Reconnect to read them again."));
        EXPECT_EQ(box.buttons, (std::vector<int>{IDCANCEL, IDRETRY}));
    }
    EXPECT_EQ(StationUnitCount(), 5);
}

// Stations of unusual make-up, run over both roads.
class StationMakeUpEndToEnd : public StationUnitsEndToEnd {};

// Units without process bytes: the station's process data hold no image, and that is a good read,
// so the values are never told stale however long the link runs.
TEST_P(StationMakeUpEndToEnd, UnitsWithoutProcessBytesAreNeverToldStale) {
    StartStation("no-process-bytes.json");
    CShellRun& run = *m_run;
    uint32_t startedAt = 0;
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { Connect(); })
        .When(
            "started up", [&] { return run.StartedUp(); },
            [&] { startedAt = platform::Clock::TickCount(); })
        .When(
            "well past the time for stale values",
            [&] { return platform::Clock::TickCount() - startedAt > kWellPastStaleMs; },
            [&] {
                EXPECT_FALSE(ToldStale()) << StatusLine().toStdString();
                EXPECT_NE(run.Main().StatusColor(), Main::kRed);
                EXPECT_NE(run.Main().ConnState(), 0);
                run.Main().EndDialog(IDCANCEL);
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_TRUE(run.Boxes().Seen().empty());
}

// A station without units: the connect ends on its own, with the main window shown, connected,
// and its pages shut, there being no unit to show; nothing is ever told stale.
TEST_P(StationMakeUpEndToEnd, AConnectToAStationWithoutUnitsEnds) {
    StartStation("no-units.json");
    CShellRun& run = *m_run;
    uint32_t endedAt = 0;
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { Connect(); })
        .When(
            "connect ended",
            [&] { return !run.AtConnectionDialog() && CShellRun::Shown(run.Main()) && run.Main().ConnState() != 0; },
            [&] {
                EXPECT_FALSE(run.Main().TabCtrl()->isEnabled());
                EXPECT_EQ(run.Main().BoundCount(), 0);
                endedAt = platform::Clock::TickCount();
            })
        .When(
            "well past the time for stale values",
            [&] { return platform::Clock::TickCount() - endedAt > kWellPastStaleMs; },
            [&] {
                EXPECT_FALSE(ToldStale()) << "a station without units has no values to grow old";
                EXPECT_NE(run.Main().ConnState(), 0);
                run.Main().EndDialog(IDCANCEL);
            });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    EXPECT_TRUE(run.Boxes().Seen().empty());
}

INSTANTIATE_TEST_SUITE_P(BothRoads, StationMakeUpEndToEnd, testing::Values(Road::Usb, Road::Web), RoadName);
INSTANTIATE_TEST_SUITE_P(WebApi, StationUnitsEndToEnd, testing::Values(Road::Web), RoadName);

}  // namespace
