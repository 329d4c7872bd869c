#pragma once

#include <optional>
#include <string>
#include <vector>

// The program's memory over the soak, sampled once a minute: the resident set size of the process,
// and the heap the program holds in use (what the allocator has handed out and not taken back),
// with the growth per minute of each once the start-up's caches have filled (a least-squares slope
// of the samples after the first minutes). The resident size also keeps pages the allocator holds
// after a peak, so it grows in steps where the heap in use stays flat. For a person to read:
// nothing fails on it.
class CMemoryWatch {
public:
    explicit CMemoryWatch(double settleMinutes) : m_settleMinutes(settleMinutes) {}

    // Samples when a minute has passed since the last sample (the first at once); the line to
    // print, empty when no sample was due or the size could not be read.
    std::string Tick(double seconds);
    void Note(double minutes, double residentMegabytes, std::optional<double> heapMegabytes = std::nullopt);
    // The summary to print at the end: the growth per minute after the settling minutes.
    std::string Summary() const;

    // The least-squares slope of the resident megabytes (or the heap's) over minutes of the samples
    // from `fromMinute` on; none with fewer than two.
    std::optional<double> GrowthPerMinute(double fromMinute) const { return Slope(m_resident, fromMinute); }
    std::optional<double> HeapGrowthPerMinute(double fromMinute) const { return Slope(m_heap, fromMinute); }
    // The resident set size of this process in megabytes (VmRSS of /proc/self/status); none
    // where it cannot be read.
    static std::optional<double> ResidentMegabytes();
    // The heap in use by this process in megabytes, as the C library's allocator counts it; none
    // where another allocator (a sanitizer's) stands in for it.
    static std::optional<double> HeapInUseMegabytes();

private:
    struct Sample {
        double minutes = 0;
        double megabytes = 0;
    };

    static std::optional<double> Slope(const std::vector<Sample>& samples, double fromMinute);

    double m_settleMinutes;
    double m_nextSampleAt = 0;
    std::vector<Sample> m_resident;
    std::vector<Sample> m_heap;
};
