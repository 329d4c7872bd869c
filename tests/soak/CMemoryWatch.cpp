#include "CMemoryWatch.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr double kSampleSeconds = 60;

std::string Format(const char* format, double first, double second) {
    char text[160];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

}  // namespace

std::string CMemoryWatch::Tick(double seconds) {
    if (seconds < m_nextSampleAt) return {};
    m_nextSampleAt = seconds + kSampleSeconds;
    const std::optional<double> megabytes = ResidentMegabytes();
    if (!megabytes) return "soak: memory could not be read from /proc/self/status";
    Note(seconds / 60, *megabytes);
    return Format("soak: memory at %.1f min: %.1f MB resident", seconds / 60, *megabytes);
}

void CMemoryWatch::Note(double minutes, double megabytes) { m_samples.push_back({minutes, megabytes}); }

std::optional<double> CMemoryWatch::GrowthPerMinute(double fromMinute) const {
    double count = 0, sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
    for (const Sample& sample : m_samples) {
        if (sample.minutes < fromMinute) continue;
        ++count;
        sumX += sample.minutes;
        sumY += sample.megabytes;
        sumXX += sample.minutes * sample.minutes;
        sumXY += sample.minutes * sample.megabytes;
    }
    const double spread = count * sumXX - sumX * sumX;
    if (count < 2 || spread <= 0) return std::nullopt;
    return (count * sumXY - sumX * sumY) / spread;
}

std::string CMemoryWatch::Summary() const {
    if (const std::optional<double> settled = GrowthPerMinute(m_settleMinutes))
        return Format("soak: memory grew %.3f MB a minute after the first %.0f minutes", *settled, m_settleMinutes);
    const std::optional<double> whole = GrowthPerMinute(0);
    return Format("soak: memory: too few samples after the first %.0f minutes; over the whole run it grew %.3f MB a minute",
                  m_settleMinutes, whole.value_or(0));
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
