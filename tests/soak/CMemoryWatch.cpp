/*
 * Samples the process's memory and fits a straight line through the samples to show how fast it
 * grows. Tick takes seconds, reads both sizes and stores them through Note in minutes; Summary
 * later fits the samples from the settling time on, falling back to the whole run when they are
 * too few. The heap series may be shorter than the resident one, since a heap reading that is not
 * available is left out.
 */
#include "CMemoryWatch.h"

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr double kSampleSeconds = 60;
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

template <typename... Values>
std::string Format(const char* format, Values... values) {
    // snprintf cuts the text at 199 characters, so a longer message loses its end but cannot
    // overrun the buffer.
    char text[200];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

}  // namespace

std::string CMemoryWatch::Tick(double seconds) {
    if (seconds < m_nextSampleAt) return {};
    // The next sample is counted from this one, not from a fixed grid: a tick at 61.5 makes the
    // next due at 121.5. Setting it before the read keeps an unreadable status file to one message
    // a minute.
    m_nextSampleAt = seconds + kSampleSeconds;
    const std::optional<double> resident = ResidentMegabytes();
    if (!resident) return "soak: memory could not be read from /proc/self/status";
    const std::optional<double> heap = HeapInUseMegabytes();
    Note(seconds / 60, *resident, heap);
    std::string line = Format("soak: memory at %.1f min: %.1f MB resident", seconds / 60, *resident);
    if (heap) line += Format(", %.1f MB heap in use", *heap);
    return line;
}

void CMemoryWatch::Note(double minutes, double residentMegabytes, std::optional<double> heapMegabytes) {
    m_resident.push_back({minutes, residentMegabytes});
    if (heapMegabytes) m_heap.push_back({minutes, *heapMegabytes});
}

std::optional<double> CMemoryWatch::Slope(const std::vector<Sample>& samples, double fromMinute) {
    double count = 0, sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
    for (const Sample& sample : samples) {
        if (sample.minutes < fromMinute) continue;
        ++count;
        sumX += sample.minutes;
        sumY += sample.megabytes;
        sumXX += sample.minutes * sample.minutes;
        sumXY += sample.minutes * sample.megabytes;
    }
    // Samples of 100, 102 and 104 MB at minutes 10, 11 and 12 give a spread of 3 * 365 - 33 * 33 =
    // 6 and a slope of 12 / 6 = 2 MB a minute. Samples all at the same minute have no spread, and
    // dividing by it would fail.
    const double spread = count * sumXX - sumX * sumX;
    if (count < 2 || spread <= 0) return std::nullopt;
    return (count * sumXY - sumX * sumY) / spread;
}

std::string CMemoryWatch::Summary() const {
    const std::optional<double> settled = GrowthPerMinute(m_settleMinutes);
    if (!settled) {
        const std::optional<double> whole = GrowthPerMinute(0);
        return Format("soak: memory: too few samples after the first %.0f minutes; over the whole run it grew %.3f MB a "
                      "minute",
                      m_settleMinutes, whole.value_or(0));
    }
    std::string summary =
        Format("soak: memory grew %.3f MB a minute after the first %.0f minutes", *settled, m_settleMinutes);
    if (const std::optional<double> heap = HeapGrowthPerMinute(m_settleMinutes))
        summary += Format("; the heap in use %.3f MB a minute", *heap);
    return summary;
}

std::optional<double> CMemoryWatch::ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with("VmRSS:")) continue;
        std::istringstream fields(line.substr(6));
        double kilobytes = 0;
        if (fields >> kilobytes) return kilobytes / 1024;
    }
    return std::nullopt;
}

std::optional<double> CMemoryWatch::HeapInUseMegabytes() {
    const struct mallinfo2 heap = mallinfo2();
    // Small blocks handed out, and the large ones mapped on their own.
    const double inUse = static_cast<double>(heap.uordblks) + static_cast<double>(heap.hblkhd);
    if (inUse <= 0) return std::nullopt;
    return inUse / kBytesPerMegabyte;
}
