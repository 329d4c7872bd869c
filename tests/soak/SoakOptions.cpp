/*
 * Turns the command line into a run's options and back: Parse starts from the defaults, so an
 * option left out keeps its default, and ReplayLine writes all four in the form Parse accepts.
 */
#include "SoakOptions.h"

#include <charconv>

namespace {

// The whole text must be a number within low to high: "12x" reads as 12 but stops before the end,
// so it is refused, with value already changed.
bool ReadNumber(const std::string& text, long long low, long long high, long long& value) {
    const char* end = text.data() + text.size();
    const auto [at, problem] = std::from_chars(text.data(), end, value);
    return problem == std::errc() && at == end && value >= low && value <= high;
}

}  // namespace

std::optional<SoakOptions> SoakOptions::Parse(int argc, char** argv, std::string& error) {
    SoakOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            error = name + " needs a value";
            return std::nullopt;
        }
        const std::string value = argv[++i];
        long long number = 0;
        // A known name with a bad value matches no branch and ends in the last one: "--hang 5" is
        // below 10, so it is refused there.
        if (name == "--road" && (value == "usb" || value == "web")) {
            options.overWeb = value == "web";
        } else if (name == "--seed" && ReadNumber(value, 0, 0xFFFFFFFFLL, number)) {
            options.seed = static_cast<std::uint32_t>(number);
        } else if (name == "--duration" && ReadNumber(value, 1, 7 * 24 * 3600, number)) {
            options.durationSeconds = static_cast<int>(number);
        } else if (name == "--hang" && ReadNumber(value, 10, 3600, number)) {
            options.hangSeconds = static_cast<int>(number);
        } else {
            error = "unknown option or value: " + name + " " + value;
            return std::nullopt;
        }
    }
    return options;
}

std::string SoakOptions::ReplayLine() const {
    return "ksv_soak --road " + Road() + " --seed " + std::to_string(seed) + " --duration " +
           std::to_string(durationSeconds) + " --hang " + std::to_string(hangSeconds);
}
