// ksv_station_sim: plays a station's terminal unit on a pseudo-terminal until SIGINT or SIGTERM.
//
//   ksv_station_sim --station FILE [--fault KIND[:CODE[:COUNT]]]... [--delay MS] [--pieces N]
//
// Prints "PTY <slave path>" once the port is ready; the program under test opens that path.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "sim/SerialStation.h"

namespace {

int Usage(const std::string& problem) {
    std::cerr << "ksv_station_sim: " << problem << "\n"
              << "usage: ksv_station_sim --station FILE [--fault KIND[:CODE[:COUNT]]]... [--delay MS] [--pieces N]\n"
              << "faults: silence late badsum torn twolines garbage resng outoforder close\n";
    return 2;
}

bool ReadNumber(const std::string& text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string stationPath;
    std::vector<std::string> faultTexts;
    int delayMs = -1;
    int pieces = -1;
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
            if (!ReadNumber(value, pieces) || pieces < 1) return Usage("--pieces needs a count of at least 1");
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
    // A port closed by a fault ends the run as a stop signal does.
    std::thread closing([&station] {
        while (!station.WaitForEnd(std::chrono::hours(1))) {
        }
        if (station.IsClosed()) ::kill(::getpid(), SIGTERM);
    });
    int received = 0;
    ::sigwait(&stopSignals, &received);
    station.Stop();
    closing.join();
    return 0;
}
