#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What one soak run does: the road it connects over, the seed of its choices, how long it acts
// and how long a wait may last before it counts as one without end.
struct SoakOptions {
    bool overWeb = false;
    std::uint32_t seed = 1;
    int durationSeconds = 120;
    // Far above any wait the program has on purpose (three time-outs and a reconnect), so that
    // only a wait that never ends, not a slow machine, fails the run.
    int hangSeconds = 120;

    // --road usb|web, --seed N, --duration SECONDS, --hang SECONDS; nullopt with the reason in
    // error for anything else.
    static std::optional<SoakOptions> Parse(int argc, char** argv, std::string& error);
    std::string Road() const { return overWeb ? "web" : "usb"; }
    // The command line that runs the same soak again.
    std::string ReplayLine() const;
};
