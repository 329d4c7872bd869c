#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <tuple>
#include <ostream>
#include <string>
#include <vector>

#include "app/CSubDlg.h"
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

namespace {

using Main = CUIModShowDlg;

enum class Road { Usb, Web };

std::string NameOf(Road road) { return road == Road::Usb ? "Usb" : "WebApi"; }
void PrintTo(Road road, std::ostream* out) { *out << NameOf(road); }
std::string RoadName(const testing::TestParamInfo<Road>& info) { return NameOf(info.param); }

// A step of the injectable clock, less than any request's time-out, so that a reply in flight is
// still taken; the steps go on every 150 ms while the test lets the clock run.
constexpr uint32_t kClockStepMs = 400;
// Longer than the time after which values not refreshed are told stale.
constexpr uint32_t kWellPastStaleMs = 15000;

// The whole program run in-process against a simulated station over one road, the station
// changed as a person does on the simulator's standard input.
class StationRunEndToEnd : public GuiTest {
protected:
    explicit StationRunEndToEnd(Road road) : m_road(road) {}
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
    bool OverUsb() const { return m_road == Road::Usb; }
    void Connect() {
        if (OverUsb())
            m_run->ConnectOverUsb();
        else
            m_run->ConnectOverNetwork();
    }
    void Switch(const std::string& line) { ASSERT_EQ(m_switches->Apply(line), "ok") << line; }
    QString StatusLine() const { return m_run->Main().Control(Main::kStatusLine1Id)->text(); }
    bool ToldStale() const { return StatusLine().startsWith(QStringLiteral("Values not refreshed since ")); }

    const Road m_road;
    QTemporaryDir m_unplugged;
    std::unique_ptr<ksvsim::SerialStation> m_serial;
    std::unique_ptr<ksvsim::WebStation> m_web;
    std::unique_ptr<ksvsim::LiveSwitches> m_switches;
    std::unique_ptr<CShellRun> m_run;
    QTimer m_clock;
};

// One change of the station's units while the program runs.
struct UnitsChange {
    const char* name;
    const char* station;
    const char* change;
    int unitsBefore;
    int unitsAfter;
};

void PrintTo(const UnitsChange& change, std::ostream* out) { *out << change.name; }

// Over USB a dropped unit's place is refused (RES:NG) by the station for every read of it, which
// holds the link until it gives up, before any station-wide read can show the change.
constexpr UnitsChange kUnitsChanges[] = {
    {"DropTheFirst", "sample.json", "units drop 01", 5, 4},
    {"DropTheLast", "sample.json", "units drop 04", 5, 4},
    {"AddOne", "sample.json", "units add 01", 5, 6},
    // Same sizes and the same check values: only the unit order tells the change.
    {"SwapTwoOfTheSameSizes", "same-sizes.json", "units swap 01 02", 4, 4},
};

class StationUnitsChangedEndToEnd : public StationRunEndToEnd,
                                    public testing::WithParamInterface<std::tuple<Road, UnitsChange>> {
protected:
    StationUnitsChangedEndToEnd() : StationRunEndToEnd(std::get<Road>(GetParam())) {}
    const UnitsChange& Change() const { return std::get<UnitsChange>(GetParam()); }
    std::vector<uint32_t> StationWords() const {
        const ksvsim::StationModel station = OverUsb() ? m_serial->ModelSnapshot() : m_web->ModelSnapshot();
        std::vector<uint32_t> words;
        for (const auto& unit : station.Units()) words.push_back(unit.word);
        return words;
    }
    std::vector<uint32_t> BoundWords() const {
        std::vector<uint32_t> words;
        for (int unit = 0; unit < m_run->Main().BoundCount(); ++unit) words.push_back(m_run->Sub(unit).UnitIdWord());
        return words;
    }
};

std::string ChangeName(const testing::TestParamInfo<std::tuple<Road, UnitsChange>>& info) {
    return NameOf(std::get<Road>(info.param)) + "_" + std::get<UnitsChange>(info.param).name;
}

// The station's units taken out, added or re-ordered under the program: the user is told once,
// over the main window, that the units changed, and a Retry reconnects and shows the units the
// station has now, in its order.
TEST_P(StationUnitsChangedEndToEnd, AreToldOnceWithAReconnect) {
    StartStation(Change().station);
    CShellRun& run = *m_run;
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); }, [&] { Connect(); })
        .When(
            "started up", [&] { return run.StartedUp() && run.Main().BoundCount() == Change().unitsBefore; },
            [&] { Switch(Change().change); })
        .When(
            "told and reconnected to the units the station has now",
            [&] {
                return !run.Boxes().Seen().empty() && run.StartedUp() &&
                       run.Main().BoundCount() == Change().unitsAfter && BoundWords() == StationWords();
            },
            [&] {
                EXPECT_NE(run.Main().ConnState(), 0);
                run.Main().EndDialog(IDCANCEL);
            });
    run.Boxes().Then([&](QMessageBox& box) {
        EXPECT_EQ(run.Main().ConnState(), 0) << "the link ends before the box asks";
        CMsgBoxAnswerer::Click(box, IDRETRY);
    });

    run.Run();

    EXPECT_TRUE(run.Script().Done()) << "waiting for: " << run.Script().Waiting();
    ASSERT_EQ(run.Boxes().Seen().size(), 1u) << "one box, nothing else";
    EXPECT_EQ(run.Boxes().Seen().front().text.toStdString(),
              "The units of the KS have changed. Reconnect to read them again.");
    EXPECT_EQ(run.Boxes().Seen().front().buttons, (std::vector<int>{IDCANCEL, IDRETRY}));
}

// Stations of unusual make-up, run over both roads.
class StationMakeUpEndToEnd : public StationRunEndToEnd, public testing::WithParamInterface<Road> {
protected:
    StationMakeUpEndToEnd() : StationRunEndToEnd(GetParam()) {}
};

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
INSTANTIATE_TEST_SUITE_P(BothRoads, StationUnitsChangedEndToEnd,
                         testing::Combine(testing::Values(Road::Usb, Road::Web), testing::ValuesIn(kUnitsChanges)),
                         ChangeName);

}  // namespace
