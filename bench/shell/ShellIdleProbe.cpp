// ShellIdleProbe: how much processor the program uses while it waits. The program's start-up
// runs in this process (the tests' shell harness) against a simulated station of 18 units, which
// runs as a process of its own (on a pseudo-terminal, or over HTTP on 127.0.0.1); the run time of
// this process's threads (from /proc/self/task/*/schedstat), their wake-ups and the units'
// settings reads are read over three windows of 10 s of wall time each, after 2 s to settle, and
// the median window's share is the figure: at the connection dialog, not connected, and
// connected over each road with every unit bound and its settings no longer read again, idle
// between the periodic polls, with these windows open in turn: the main window; with the
// sub-window of one unit of each kind on the page it opens on, one at a time; with the IO-Link
// master's sub-window on its registration page (its IODD files registered and its ports
// scanned); with the sensor's device window on its process data; and with the hub's device
// window on its parameters as well.
//
//   ShellIdleProbe [seconds of each window]
#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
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
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CStationComm.h"
#include "app/CSubDlg.h"
#include "app/CUIModShowDlg.h"
#include "data/CDataMgr.h"
#include "sim/WebStation.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/CDlgTmpTab.h"
#include "ui/framework/runs/MsgBoxResult.h"
#include "ui/iolink/CDeviceDlg.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/GuiApplication.h"
#include "ui/kit/shell/CIolinkMasterSteps.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

constexpr int kSettleMs = 2000;
constexpr size_t kWindows = 3;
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
// Each window's share of one core, in the order measured; empty until measured.
using WindowShares = std::vector<double>;
using SetShares = std::array<WindowShares, kSetCount>;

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

// One window: the threads' use over the seconds while the run goes on, each thread's line
// printed; then done with the share of one core.
void MeasureWindow(int seconds, const SettingsReads& settingsReads, std::function<void(double)> done) {
    const auto before = ThreadsUse();
    const uint32_t readsBefore = settingsReads ? settingsReads() : 0;
    const auto wallBefore = std::chrono::steady_clock::now();
    QTimer::singleShot(seconds * 1000, [=] {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        if (settingsReads)
            std::printf("    units' settings read: %.1f a second\n", (settingsReads() - readsBefore) / wall);
        double used = 0;
        for (const auto& [thread, now] : ThreadsUse()) {
            const auto earlier = before.find(thread);
            const ThreadUse start = earlier == before.end() ? ThreadUse{} : earlier->second;
            const double threadUsed = now.cpuSeconds - start.cpuSeconds;
            if (threadUsed > 0)
                std::printf("    thread %s: %.2f %% of one core, %.1f wake-ups a second\n", now.name.c_str(),
                            100.0 * threadUsed / wall, static_cast<double>(now.wakes - start.wakes) / wall);
            used += threadUsed;
        }
        done(100.0 * used / wall);
    });
}

// Windows one after the other until there are kWindows, then done with them.
void MeasureWindows(int seconds, const SettingsReads& settingsReads, WindowShares shares,
                    std::function<void(const WindowShares&)> done) {
    MeasureWindow(seconds, settingsReads, [=](double share) mutable {
        shares.push_back(share);
        if (shares.size() < kWindows) return MeasureWindows(seconds, settingsReads, std::move(shares), done);
        done(shares);
    });
}

// After the settle time (the first paints and the work the step just began are not idle),
// measures kWindows windows of the seconds each while the run goes on, then calls done with
// their shares of one core.
void Measure(int seconds, const SettingsReads& settingsReads, std::function<void(const WindowShares&)> done) {
    QTimer::singleShot(kSettleMs, [=] { MeasureWindows(seconds, settingsReads, {}, done); });
}

// The figure of a set. A shared machine now and then runs every thread of the process at half
// its speed for some seconds: the median keeps such a window from standing for the program's own
// cost, and the table prints every window beside it.
double Median(WindowShares shares) {
    if (shares.empty()) return -1;
    std::sort(shares.begin(), shares.end());
    return shares[shares.size() / 2];
}

// "0.62 (0.61 0.62 1.28)": the median, then each window.
std::string FigureText(const WindowShares& shares) {
    char number[32] = {};
    std::snprintf(number, sizeof number, "%.2f (", Median(shares));
    std::string text = number;
    for (size_t window = 0; window < shares.size(); ++window) {
        std::snprintf(number, sizeof number, "%.2f", shares[window]);
        if (window > 0) text += ' ';
        text += number;
    }
    return text + ")";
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

// The harness's bound against a run that hangs, plus the time the run's measurements wait.
int RunDeadlineMs(int seconds, size_t measurements) {
    return CShellRun::kDeadlineMs +
           static_cast<int>(measurements) * (kSettleMs + static_cast<int>(kWindows) * seconds * 1000);
}

// One run of the program: the script's steps take it to where it is measured; then it ends.
WindowShares MeasureRun(int seconds, CShellRun& run, const std::function<bool()>& measured,
                        const std::function<void()>& end) {
    WindowShares shares;
    run.Script().When("measured", measured, [&] {
        Measure(seconds, {}, [&](const WindowShares& measuredShares) {
            shares = measuredShares;
            end();
        });
    });
    run.Run();
    return shares;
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
    CStationComm* comm = nullptr;
    CDataMgr* hub = nullptr;
    const SettingsReads settingsReads = [&run, &hub] {
        uint32_t reads = 0;
        for (int unit = 0; unit < run.Main().BoundCount(); ++unit) reads += hub->GetReplyCounts(unit).settingsReads;
        return reads;
    };
    const auto measureThen = [&](size_t set, std::function<void()> next) {
        Measure(seconds, settingsReads, [&shares, set, next](const WindowShares& measured) {
            shares[set] = measured;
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
    return std::none_of(shares.begin(), shares.end(), [](const WindowShares& set) { return set.empty(); });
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
    WindowShares notConnected;
    SetShares usb;
    SetShares web;
    {
        CShellRun run;
        run.SetDeadline(RunDeadlineMs(seconds, 1));
        run.AddStationPort(pty);
        notConnected = MeasureRun(
            seconds, run, [&] { return run.AtConnectionDialog(); },
            [&] { run.Main().SoftSet().Window()->close(); });
    }
    {
        CShellRun run;
        run.SetDeadline(RunDeadlineMs(seconds, kSetCount));
        run.AddStationPort(pty);
        usb = MeasureWindowSets(seconds, run, [&] { run.ConnectOverUsb(); });
    }
    {
        CShellRun run;
        run.SetDeadline(RunDeadlineMs(seconds, kSetCount));
        run.AddStationPort(pty);
        run.Environment().webPort = static_cast<uint16_t>(std::stoi(webPort));
        web = MeasureWindowSets(seconds, run, [&] { run.ConnectOverNetwork(); });
    }
    for (const pid_t stationProcess : {serialStation, webStation}) {
        kill(stationProcess, SIGTERM);
        waitpid(stationProcess, nullptr, 0);
    }
    std::filesystem::remove(station);
    std::printf(
        "CPU use, %% of one core (goal: under 1): the median of %zu windows of %d s of wall time, and each "
        "window\n",
        kWindows, seconds);
    std::printf("  at the connection dialog, not connected: %s\n", FigureText(notConnected).c_str());
    std::printf("  connected to the simulated station of 18 units, idle between polls:\n");
    std::printf("    %-56s %-24s %s\n", "", "over USB", "over the web API");
    for (size_t set = 0; set < kSetCount; ++set)
        std::printf("    %-56s %-24s %s\n", SetName(set).c_str(), FigureText(usb[set]).c_str(),
                    FigureText(web[set]).c_str());
    return notConnected.empty() || !AllMeasured(usb) || !AllMeasured(web) ? 1 : 0;
}
