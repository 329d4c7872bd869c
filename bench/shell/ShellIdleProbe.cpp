// ShellIdleProbe: how much processor the program uses while it waits. The program's start-up
// runs in this process (the tests' shell harness) against a simulated station of 18 units, which
// runs as a process of its own (on a pseudo-terminal, or over HTTP on 127.0.0.1); the run time of
// this process's threads (from /proc/self/task/*/schedstat), their wake-ups and the units'
// settings reads are read over 10 s of wall time, each time after 2 s to settle: at the
// connection dialog, not connected, and connected over each road with every unit bound and its
// settings no longer read again, idle between the periodic polls, with these windows open in
// turn: the main window; with the sub-window of one unit of each kind on the page it opens on,
// one at a time; with the IO-Link master's sub-window on its registration page (its IODD files
// registered and its ports scanned); with the sensor's device window on its process data; and
// with the hub's device window on its parameters as well.
//
//   ShellIdleProbe [seconds]
#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/CStationComm.h"
#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "data/CDataMgr.h"
#include "sim/WebStation.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/CDlgTmpTab.h"
#include "ui/framework/MsgBoxResult.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/GuiApplication.h"
#include "ui/kit/shell/CIolinkMasterSteps.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

constexpr int kSettleMs = 2000;
constexpr int kMaster = 5;  // the IO-Link master of the station of 18 units
// The probe's station is the sample station of 18 units with its last unit, a second analog
// input unit, made the end unit that closes a real station.
constexpr int kEndUnit = 17;
constexpr const char* kEndUnitWord = "E7000000";

struct UnitKind {
    const char* label;
    int unit;
};
// One unit of each kind, whose sub-window is opened alone over the main window.
constexpr std::array<UnitKind, 7> kUnitKinds = {{
    {"+ the terminal's sub-window (NO.00)", 0},
    {"+ a digital input unit's sub-window (NO.01)", 1},
    {"+ a digital output unit's sub-window (NO.02)", 2},
    {"+ an analog input unit's sub-window (NO.03)", 3},
    {"+ an analog output unit's sub-window (NO.04)", 4},
    {"+ the IO-Link master's sub-window (NO.05)", kMaster},
    {"+ the end unit's sub-window (NO.17)", kEndUnit},
}};

// Then the IO-Link master's windows, each set over the one before.
constexpr std::array<const char*, 3> kIolinkSets = {
    "+ the IO-Link master's registration page, ports scanned",
    "+ the sensor's device window on its process data",
    "+ the hub's device window on its parameters",
};
constexpr size_t kFirstUnitSet = 1;
constexpr size_t kFirstIolinkSet = kFirstUnitSet + kUnitKinds.size();
constexpr size_t kSetCount = kFirstIolinkSet + kIolinkSets.size();
using SetShares = std::array<double, kSetCount>;

std::string SetName(size_t set) {
    if (set == 0) return "the main window";
    if (set < kFirstIolinkSet) return kUnitKinds[set - kFirstUnitSet].label;
    return kIolinkSets[set - kFirstIolinkSet];
}

struct ThreadUse {
    std::string name;
    double cpuSeconds = 0;
    unsigned long long wakes = 0;
};

// Each thread's use, by thread id: the scheduler's run time (the first field of schedstat, in
// nanoseconds), exact where the tick-counted times of stat are not, and the times it was put on
// a processor (the third field), nearly every one a wake-up.
std::map<std::string, ThreadUse> ThreadsUse() {
    std::map<std::string, ThreadUse> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream schedstat(task.path() / "schedstat");
        std::ifstream comm(task.path() / "comm");
        unsigned long long runNs = 0;
        unsigned long long waitNs = 0;
        ThreadUse use;
        if (!(schedstat >> runNs >> waitNs >> use.wakes) || !std::getline(comm, use.name)) continue;
        use.cpuSeconds = static_cast<double>(runNs) / 1e9;
        threads[task.path().filename().string()] = use;
    }
    return threads;
}

// The count of every unit's settings reads, when connected.
using SettingsReads = std::function<uint32_t()>;

// After the settle time (the first paints and the work the step just began are not idle), measures
// over the seconds while the run goes on, then calls done with the share of one core.
void Measure(int seconds, const SettingsReads& settingsReads, std::function<void(double)> done) {
    QTimer::singleShot(kSettleMs, [=] {
        const auto before = ThreadsUse();
        const uint32_t readsBefore = settingsReads ? settingsReads() : 0;
        const auto wallBefore = std::chrono::steady_clock::now();
        QTimer::singleShot(seconds * 1000, [=] {
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
            if (settingsReads)
                std::printf("    units' settings read: %.1f a second\n", (settingsReads() - readsBefore) / wall);
            double used = 0;
            for (const auto& [thread, now] : ThreadsUse()) {
                const auto earlier = before.find(thread);
                const ThreadUse start = earlier == before.end() ? ThreadUse{} : earlier->second;
                const double threadUsed = now.cpuSeconds - start.cpuSeconds;
                if (threadUsed > 0)
                    std::printf("    thread %s: %.2f %% of one core, %.1f wake-ups a second\n",
                                now.name.c_str(), 100.0 * threadUsed / wall,
                                static_cast<double>(now.wakes - start.wakes) / wall);
                used += threadUsed;
            }
            done(100.0 * used / wall);
        });
    });
}

// A process of the station's own, started before this process has threads: its first line (the
// pty path, or the web port) is the answer.
pid_t StartStation(const std::function<void()>& station, std::string& firstLine) {
    int out[2];
    if (pipe(out) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        station();
        _exit(127);
    }
    close(out[1]);
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') firstLine += c;
    close(out[0]);
    return pid;
}

// The sample station of 18 units with the end unit in its last place, in a file of its own.
std::string WriteProbeStation() {
    std::ifstream sample(std::string(KSV_SOURCE_DIR) + "/tests/sim/stations/station18.json");
    nlohmann::json station = nlohmann::json::parse(sample, nullptr, false);
    if (station.is_discarded()) return {};
    station["units"][kEndUnit] = {{"word", kEndUnitWord}, {"version", "010100000000"}};
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("ksv-idle-probe-" + std::to_string(getpid()) + ".json");
    std::ofstream(path) << station.dump();
    return path.string();
}

// The serial station: the simulator program, which prints "PTY <path>".
void SerialStation(const std::string& description) {
    execl(KSV_SIM_PROGRAM, KSV_SIM_PROGRAM, "--station", description.c_str(), static_cast<char*>(nullptr));
}

// The web station, without a login, until it is killed.
void WebStationProcess(const std::string& description) {
    std::string error;
    auto model = ksvsim::StationModel::LoadFile(description, error);
    if (!model) return;
    ksvsim::WebStation station(std::move(*model));
    if (!station.Start(error)) return;
    std::printf("%d\n", station.Port());
    std::fflush(stdout);
    for (;;) pause();
}

// One run of the program: the script's steps take it to where it is measured; then it ends.
double MeasureRun(int seconds, CShellRun& run, const std::function<bool()>& measured,
                  const std::function<void()>& end) {
    double share = -1;
    run.Script().When("measured", measured, [&] {
        Measure(seconds, {}, [&](double used) {
            share = used;
            end();
        });
    });
    run.Run();
    return share;
}

// The start-up reads every unit's settings, one request each, well after the main window shows
// the units; then the periodic poll reads them again every 2.5 s until two equal check values of
// the unit were stored, the second at about 30 s (the check values are read every 15 s). The
// idle program is measured once no unit's settings are read again, and the reads the poll
// queued with the last check values are answered.
bool EveryUnitsSettingsSettled(CShellRun& run, CStationComm* comm, CDataMgr* hub) {
    if (comm == nullptr || hub == nullptr) return false;
    for (int unit = 0; unit < run.Main().BoundCount(); ++unit)
        if (hub->GetReplyCounts(unit).settingsReads == 0 || !hub->AreCheckValuesEqual(static_cast<uint8_t>(unit)))
            return false;
    return comm->ListedCount() == 0;
}

// One connected run: after connect, each window set is opened as a user opens it and measured
// in turn; then the run ends. A set is measured while the script waits for nothing, so that its
// polling adds no wake-ups: the steps to the next set are added once the measurement is done.
SetShares MeasureWindowSets(int seconds, CShellRun& run, const std::function<void()>& connect) {
    SetShares shares;
    shares.fill(-1);
    CStationComm* comm = nullptr;
    CDataMgr* hub = nullptr;
    const SettingsReads settingsReads = [&run, &hub] {
        uint32_t reads = 0;
        for (int unit = 0; unit < run.Main().BoundCount(); ++unit) reads += hub->GetReplyCounts(unit).settingsReads;
        return reads;
    };
    const auto measureThen = [&](size_t set, std::function<void()> next) {
        Measure(seconds, settingsReads, [&shares, set, next](double used) {
            shares[set] = used;
            next();
        });
    };
    CFakeFileChooser chooser;
    chooser.Choose(QStringLiteral(KSV_SOURCE_DIR "/tests/sim/iodd"));
    CIolinkMasterSteps master(run, kMaster);
    const auto end = [&] {
        for (int port : {0, 1}) master.DeviceWindow(port).Window()->hide();
        master.SubWindow().Window()->hide();
        run.Main().EndDialog(IDCANCEL);
    };
    // Opens the port's device window, clicks the tab and measures once its page shows.
    const auto openDeviceThen = [&](int port, int tab, size_t set, std::function<void()> next) {
        master.OpenDeviceWindow(port);
        CDeviceDlg& device = master.DeviceWindow(port);
        run.Script()
            .When(
                "device window of port " + std::to_string(port),
                [&device] { return device.Window()->isVisible(); },
                [&device, tab] { CIolinkMasterSteps::ClickTab(device, tab); })
            .When(
                "its page", [&device, tab] { return device.Page(tab)->Window()->isVisible(); },
                [&measureThen, set, next] { measureThen(set, next); });
    };
    const auto openHub = [&] {
        openDeviceThen(1, CIolinkMasterSteps::kParameterTab, kFirstIolinkSet + 2, end);
    };
    const auto openSensor = [&] {
        openDeviceThen(0, CIolinkMasterSteps::kProcessDataTab, kFirstIolinkSet + 1, openHub);
    };
    const auto openRegistration = [&] {
        master.RegisterIoddFiles();
        run.Script()
            .When(
                "registered", [&] { return master.Registered(); }, [&] { master.Scan(); })
            .When(
                "scanned", [&] { return master.Scanned(0) && master.Scanned(1); },
                [&] { measureThen(kFirstIolinkSet, openSensor); });
    };
    // The sub-window of each kind's unit alone, on its first page; it is closed after.
    std::function<void(size_t)> openUnit = [&](size_t kind) {
        if (kind == kUnitKinds.size()) return openRegistration();
        CSubDlg& sub = run.Sub(kUnitKinds[kind].unit);
        run.Main().ShowSubWindow(kUnitKinds[kind].unit);
        run.Script().When(
            std::string("shown: ") + kUnitKinds[kind].label,
            [&sub] { return CShellRun::Shown(sub) && sub.PageCount() > 0 && sub.Page(0)->Window()->isVisible(); },
            [&, kind] {
                measureThen(kFirstUnitSet + kind, [&, kind] {
                    sub.Window()->close();
                    openUnit(kind + 1);
                });
            });
    };
    run.Environment().makeCommStack = [&comm, &hub] {
        auto made = std::make_unique<CStationComm>();
        comm = made.get();
        hub = dynamic_cast<CDataMgr*>(&made->Hub());
        return made;
    };
    // Registered, and the scan confirmed.
    run.Boxes().Answer(IDOK).Answer(IDYES);
    run.Script()
        .When(
            "connection dialog", [&] { return run.AtConnectionDialog(); }, connect)
        .When(
            "started up", [&] { return run.StartedUp() && EveryUnitsSettingsSettled(run, comm, hub); },
            [&] { measureThen(0, [&] { openUnit(0); }); });
    run.Run();
    return shares;
}

bool AllMeasured(const SetShares& shares) {
    for (double share : shares)
        if (share < 0) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const std::string station = WriteProbeStation();
    std::string pty;
    std::string webPort;
    const pid_t serialStation = StartStation([&] { SerialStation(station); }, pty);
    const pid_t webStation = StartStation([&] { WebStationProcess(station); }, webPort);
    if (station.empty() || serialStation <= 0 || pty.rfind("PTY ", 0) != 0 || webStation <= 0 || webPort.empty()) {
        std::fprintf(stderr, "ShellIdleProbe: the simulated station did not start\n");
        return 1;
    }
    pty = pty.substr(4);
    EnsureGuiApplication();
    // On a real display the pointer is parked in the screen's corner: resting over a list that
    // opens under it, it would move that list's current item while the probe clicks another.
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
    double notConnected = -1;
    SetShares usb;
    SetShares web;
    {
        CShellRun run;
        run.AddStationPort(pty);
        notConnected = MeasureRun(
            seconds, run, [&] { return run.AtConnectionDialog(); },
            [&] { run.Main().SoftSet().Window()->close(); });
    }
    {
        CShellRun run;
        run.AddStationPort(pty);
        usb = MeasureWindowSets(seconds, run, [&] { run.ConnectOverUsb(); });
    }
    {
        CShellRun run;
        run.AddStationPort(pty);
        run.Environment().webPort = static_cast<uint16_t>(std::stoi(webPort));
        web = MeasureWindowSets(seconds, run, [&] { run.ConnectOverNetwork(); });
    }
    for (const pid_t stationProcess : {serialStation, webStation}) {
        kill(stationProcess, SIGTERM);
        waitpid(stationProcess, nullptr, 0);
    }
    std::filesystem::remove(station);
    std::printf("CPU use over %d s of wall time, %% of one core (goal: under 1):\n", seconds);
    std::printf("  at the connection dialog, not connected: %.2f\n", notConnected);
    std::printf(
        "  connected to the simulated station of 18 units, idle between polls:   over USB   over the web "
        "API\n");
    for (size_t set = 0; set < kSetCount; ++set)
        std::printf("    %-52s %8.2f %17.2f\n", SetName(set).c_str(), usb[set], web[set]);
    return notConnected < 0 || !AllMeasured(usb) || !AllMeasured(web) ? 1 : 0;
}
