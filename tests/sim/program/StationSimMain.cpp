// ksv_station_sim: plays a station's terminal unit on a pseudo-terminal until SIGINT or SIGTERM.
//
//   ksv_station_sim --station FILE [--fault KIND[:CODE[:COUNT]]]... [--delay MS] [--pieces N]
//                   [--web HOST:PORT]
//
// Prints "PTY <slave path>" once the port is ready; the program under test opens that path.
// With --web the same station also answers the web API on a loopback host (port 0: a free one)
// and "WEB <host>:<port>" follows. Fault switches are read from standard input, one command a
// line (see LiveSwitches.h: "silent on", "refuse on", "refuse isdu INDEX...", "malformed on", "hold on",
// "delay MS", "fail CODE KIND", "clear", ...); each is answered on standard output with "ok" or "error: ...".
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "sim/LiveSwitches.h"
#include "sim/SerialStation.h"
#include "sim/WebStation.h"

namespace {

int Usage(const std::string& problem) {
    std::cerr
        << "ksv_station_sim: " << problem << "\n"
        << "usage: ksv_station_sim --station FILE [--fault KIND[:CODE[:COUNT]]]... [--delay MS] [--pieces N]"
           " [--web HOST:PORT]\n"
        << "faults: silence late badsum torn twolines garbage resng outoforder close\n";
    return 2;
}

bool ReadNumber(const std::string& text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

bool SplitHostPort(const std::string& text, std::string& host, int& port) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    return ReadNumber(text.substr(colon + 1), port) && port <= 65535;
}

// Applies each command line read from standard input until it ends or `stopFd` becomes readable.
void ApplyCommands(ksvsim::LiveSwitches& switches, int stopFd) {
    std::string pending;
    char buffer[512];
    for (;;) {
        pollfd inputs[2] = {{STDIN_FILENO, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (::poll(inputs, 2, -1) < 0 && errno != EINTR) return;
        if (inputs[1].revents != 0) return;
        if (inputs[0].revents == 0) continue;
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) return;
        pending.append(buffer, static_cast<size_t>(got));
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            std::cout << switches.Apply(line) << std::endl;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string stationPath;
    std::vector<std::string> faultTexts;
    int delayMs = -1;
    int pieces = -1;
    std::string webHost;
    int webPort = -1;
    for (int index = 1; index < argc; ++index) {
        const std::string option = argv[index];
        if (index + 1 >= argc) return Usage(option + " needs a value");
        const std::string value = argv[++index];
        if (option == "--station") {
            stationPath = value;
        } else if (option == "--fault") {
            faultTexts.push_back(value);
        } else if (option == "--delay") {
            if (!ReadNumber(value, delayMs)) return Usage("--delay needs milliseconds");
        } else if (option == "--pieces") {
            if (!ReadNumber(value, pieces) || pieces < 1)
                return Usage("--pieces needs a count of at least 1");
        } else if (option == "--web") {
            if (!SplitHostPort(value, webHost, webPort)) return Usage("--web needs HOST:PORT");
        } else {
            return Usage("unknown option " + option);
        }
    }
    if (stationPath.empty()) return Usage("--station is required");

    std::string error;
    auto model = ksvsim::StationModel::LoadFile(stationPath, error);
    if (!model) {
        std::cerr << "ksv_station_sim: " << error << "\n";
        return 1;
    }
    ksvsim::SerialStation station(std::move(*model));
    std::ifstream file(stationPath, std::ios::binary);
    std::ostringstream description;
    description << file.rdbuf();
    if (!station.Faults().AddFromDescription(description.str(), error)) {
        std::cerr << "ksv_station_sim: " << stationPath << ": " << error << "\n";
        return 1;
    }
    for (const std::string& text : faultTexts) {
        auto rule = ksvsim::FaultRule::Parse(text, error);
        if (!rule) return Usage(error);
        if (delayMs >= 0) rule->delayMs = delayMs;
        if (pieces >= 1) rule->pieces = pieces;
        station.AddFault(*rule);
    }

    // Blocked before any thread starts, so that every thread inherits the mask and the signals
    // wait for sigwait below.
    sigset_t stopSignals;
    ::sigemptyset(&stopSignals);
    ::sigaddset(&stopSignals, SIGINT);
    ::sigaddset(&stopSignals, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    if (!station.Start(error)) {
        std::cerr << "ksv_station_sim: " << error << "\n";
        return 1;
    }
    std::cout << "PTY " << station.SlavePath() << std::endl;
    std::unique_ptr<ksvsim::WebStation> web;
    if (webPort >= 0) {
        auto webModel = ksvsim::StationModel::LoadFile(stationPath, error);
        web = std::make_unique<ksvsim::WebStation>(std::move(*webModel));
        if (!web->Start(error, webHost, webPort)) {
            std::cerr << "ksv_station_sim: " << error << "\n";
            station.Stop();
            return 1;
        }
        std::cout << "WEB " << web->Address() << std::endl;
    }
    ksvsim::LiveSwitches switches(&station, web.get());
    int stopPipe[2];
    if (::pipe(stopPipe) != 0) {
        std::cerr << "ksv_station_sim: cannot make a pipe: " << std::strerror(errno) << "\n";
        station.Stop();
        return 1;
    }
    std::thread commands([&switches, &stopPipe] { ApplyCommands(switches, stopPipe[0]); });
    // A port closed by a fault ends the run as a stop signal does.
    std::thread closing([&station] {
        while (!station.WaitForEnd(std::chrono::hours(1))) {
        }
        if (station.IsClosed()) ::kill(::getpid(), SIGTERM);
    });
    int received = 0;
    ::sigwait(&stopSignals, &received);
    const char stop = 's';
    (void)!::write(stopPipe[1], &stop, 1);
    commands.join();
    ::close(stopPipe[0]);
    ::close(stopPipe[1]);
    if (web) web->Stop();
    station.Stop();
    closing.join();
    return 0;
}
