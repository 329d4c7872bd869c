#pragma once

#include <optional>
#include <string>
#include <vector>

// The program's memory over the soak: the resident set size of the process, sampled once a
// minute, and its growth per minute once the start-up's caches have filled (a least-squares slope
// of the samples after the first minutes). For a person to read: nothing fails on it.
class CMemoryWatch {
public:
    explicit CMemoryWatch(double settleMinutes) : m_settleMinutes(settleMinutes) {}

    // Samples when a minute has passed since the last sample (the first at once); the line to
    // print, empty when no sample was due or the size could not be read.
    std::string Tick(double seconds);
    void Note(double minutes, double megabytes);
    // The summary to print at the end: the growth per minute after the settling minutes.
    std::string Summary() const;

    // The least-squares slope of megabytes over minutes of the samples from `fromMinute` on;
    // none with fewer than two.
    std::optional<double> GrowthPerMinute(double fromMinute) const;
    // The resident set size of this process in megabytes (VmRSS of /proc/self/status); none
    // where it cannot be read.
    static std::optional<double> ResidentMegabytes();

private:
    struct Sample {
        double minutes = 0;
        double megabytes = 0;
    };

    double m_settleMinutes;
    double m_nextSampleAt = 0;
    std::vector<Sample> m_samples;
};
