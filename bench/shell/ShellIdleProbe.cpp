// ShellIdleProbe: how much processor the program uses while it waits. The program's start-up
// runs in this process (the tests' shell harness) against the simulated station, which runs as
// a process of its own on a pseudo-terminal; this process's CPU time (user + system, from
// /proc/self/stat) is read over 10 s of wall time twice: at the connection dialog, not
// connected, and connected with every unit bound, idle between the periodic polls.
//
//   ShellIdleProbe [seconds]
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "app/CUIModShowDlg.h"
#include "ui/dialogs/CSoftSet.h"
#include "ui/framework/MsgBoxResult.h"
#include "ui/kit/GuiApplication.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

// Processor seconds the process (or one of its threads) has used so far.
double CpuSeconds(const std::string& statPath = "/proc/self/stat") {
    std::ifstream file(statPath);
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    // Fields 3 to 13 come before utime (14) and stime (15).
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14) user = std::stoull(field);
        if (number == 15) system = std::stoull(field);
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Processor seconds of each thread, by thread id.
std::map<std::string, double> ThreadCpuSeconds() {
    std::map<std::string, double> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        threads[task.path().filename().string()] = CpuSeconds(task.path().string() + "/stat");
    return threads;
}

// Measures over the seconds while the run goes on, then calls done with the share of one core.
void Measure(int seconds, std::function<void(double)> done) {
    const double cpuBefore = CpuSeconds();
    const std::map<std::string, double> threadsBefore = ThreadCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    QTimer::singleShot(seconds * 1000, [=] {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        for (const auto& [thread, cpu] : ThreadCpuSeconds()) {
            const auto before = threadsBefore.find(thread);
            const double used = cpu - (before == threadsBefore.end() ? 0.0 : before->second);
            std::ifstream name("/proc/self/task/" + thread + "/comm");
            std::string threadName;
            std::getline(name, threadName);
            if (used > 0) std::printf("    thread %s: %.2f %% of one core\n", threadName.c_str(), 100.0 * used / wall);
        }
        done(100.0 * (CpuSeconds() - cpuBefore) / wall);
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
