// ShellIdleProbe: how much processor the program uses while it waits. The program's start-up
// runs in this process (the tests' shell harness) against the simulated station, which runs as
// a process of its own on a pseudo-terminal; the run time of this process's threads (from
// /proc/self/task/*/schedstat) is read over 10 s of wall time twice, each after 2 s to settle: at
// the connection dialog, not connected, and connected with every unit bound, idle between the
// periodic polls.
//
//   ShellIdleProbe [seconds]
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>

#include "app/CUIModShowDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/MsgBoxResult.h"
#include "ui/kit/GuiApplication.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

constexpr int kSettleMs = 2000;

// Processor seconds of each thread, by thread id and name: the scheduler's run time (the first
// field of schedstat, in nanoseconds), exact where the tick-counted times of stat are not.
std::map<std::string, std::pair<std::string, double>> ThreadCpuSeconds() {
    std::map<std::string, std::pair<std::string, double>> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream schedstat(task.path() / "schedstat");
        std::ifstream comm(task.path() / "comm");
        unsigned long long runNs = 0;
        std::string name;
        if (!(schedstat >> runNs) || !std::getline(comm, name)) continue;
        threads[task.path().filename().string()] = {name, static_cast<double>(runNs) / 1e9};
    }
    return threads;
}

// After the settle time (the first paints and the work the step just began are not idle), measures
// over the seconds while the run goes on, then calls done with the share of one core.
void Measure(int seconds, std::function<void(double)> done) {
    QTimer::singleShot(kSettleMs, [=] {
        const auto before = ThreadCpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        QTimer::singleShot(seconds * 1000, [=] {
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
            double used = 0;
            for (const auto& [thread, now] : ThreadCpuSeconds()) {
                const auto earlier = before.find(thread);
                const double threadUsed = now.second - (earlier == before.end() ? 0.0 : earlier->second.second);
                if (threadUsed > 0)
                    std::printf("    thread %s: %.2f %% of one core\n", now.first.c_str(), 100.0 * threadUsed / wall);
                used += threadUsed;
            }
            done(100.0 * used / wall);
        });
    });
}

// The simulated station as a process; its pty path from its first line.
pid_t StartStation(std::string& ptyPath) {
    int out[2];
    if (pipe(out) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        const std::string station = std::string(KSV_SOURCE_DIR) + "/tests/sim/stations/sample.json";
        execl(KSV_SIM_PROGRAM, KSV_SIM_PROGRAM, "--station", station.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    if (line.rfind("PTY ", 0) == 0) ptyPath = line.substr(4);
    return pid;
}

bool Shown(const CTmplDlg& dialog) { return dialog.HasWindow() && dialog.Window()->isVisible(); }

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    EnsureGuiApplication();
    std::string pty;
    const pid_t station = StartStation(pty);
    if (station <= 0 || pty.empty()) {
        std::fprintf(stderr, "ShellIdleProbe: the simulated station did not start\n");
        return 1;
    }
    double notConnected = -1;
    double connected = -1;
    {
        CShellRun run;
        run.AddStationPort(pty);
        run.Script().When("connection dialog", [&] { return run.IsRunning() && Shown(run.Main().SoftSet()); },
                          [&] {
                              Measure(seconds, [&](double share) {
                                  notConnected = share;
                                  run.Main().SoftSet().Window()->close();
                              });
                          });
        run.Run();
    }
    {
        CShellRun run;
        run.AddStationPort(pty);
        run.Script()
            .When("connection dialog", [&] { return run.IsRunning() && Shown(run.Main().SoftSet()); },
                  [&] { QTest::mouseClick(run.Main().SoftSet().ConnectButton(), Qt::LeftButton); })
            .When("started up", [&] { return run.Main().StartupState() == 8 && run.Main().Window()->isVisible(); },
                  [&] {
                      Measure(seconds, [&](double share) {
                          connected = share;
                          run.Main().EndDialog(IDCANCEL);
                      });
                  });
        run.Run();
    }
    kill(station, SIGTERM);
    waitpid(station, nullptr, 0);
    std::printf("CPU use over %d s of wall time, %% of one core:\n", seconds);
    std::printf("  at the connection dialog, not connected: %.2f\n", notConnected);
    std::printf("  connected to the simulated station, idle between polls: %.2f\n", connected);
    return notConnected < 0 || connected < 0 ? 1 : 0;
}
