/*
 * Converts between an eight-octet time and text. The first four octets count seconds, big-endian,
 * and the last four hold the fraction of a second as a multiple of 2^-32. FormatBytes and
 * EncodeFromText must use the same split value, 0x9DFF4400, to decide whether a count starts in
 * 1900 or at the 2036 wrap; otherwise written times would read back wrongly.
 */
#include "iodd/datatypes/TimeT.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

bool TimeT::GetSize(IsduItemInfo& info, std::string&, bool&) const {
    info.bitLength = 64;
    info.byteLength = 8;
    return true;
}

bool TimeT::GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string&, bool&) const {
    return SubindexSize(subindex, true, info);
}

bool TimeT::FormatBytes(const uint8_t* bytes, uint8_t byteCount, std::string& text) const {
    using namespace std::chrono;
    if (byteCount == 0 || bytes == nullptr) return false;
    uint32_t secondsSinceBase = 0;
    // Bytes beyond byteCount count as zero. The fraction octets are not read, so the text shows
    // whole seconds.
    for (uint8_t i = 0; i < 4; ++i) secondsSinceBase = (secondsSinceBase << 8) | (i < byteCount ? bytes[i] : 0u);
    // Seconds from 1900 until the 32-bit count wraps in 2036; smaller counts are past the wrap.
    const sys_seconds base = secondsSinceBase >= 0x9DFF4400u
                                 ? sys_seconds{sys_days{year{1900} / January / 1}}
                                 : sys_days{year{2036} / February / 7} + hours{6} + minutes{28} + seconds{16};
    // A count of 0 gives 2036/02/07 06:28:16, and 0x9DFF4400, which is 30680 days, gives
    // 1984/01/01 00:00:00.
    const sys_seconds time = base + seconds{secondsSinceBase};
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<seconds> clock{time - day};
    char formatted[32];
    std::snprintf(formatted, sizeof formatted, "%04d/%02u/%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    text = formatted;
    return true;
}

bool TimeT::EncodeFromText(const std::string&, const std::string& valueText, std::span<uint8_t> buffer,
                           uint8_t& byteCount, std::string&, bool&) const {
    using namespace std::chrono;
    if (buffer.data() == nullptr || buffer.size() < 8) return false;
    int y = 0;
    unsigned mo = 0;
    unsigned d = 0;
    unsigned h = 0;
    unsigned mi = 0;
    double s = 0;
    int used = 0;
    const char* text = valueText.c_str();
    // %n records how far a form matched and is not part of the count returned. A date alone leaves
    // the time at zero, which means midnight.
    const bool read = std::sscanf(text, "%4d/%2u/%2u %2u:%2u:%lf%n", &y, &mo, &d, &h, &mi, &s, &used) == 6 ||
                      std::sscanf(text, "%4d-%2u-%2uT%2u:%2u:%lf%n", &y, &mo, &d, &h, &mi, &s, &used) == 6 ||
                      std::sscanf(text, "%4d/%2u/%2u%n", &y, &mo, &d, &used) == 3;
    if (!read) return false;
    const year_month_day date{year{y}, month{mo}, day{d}};
    // Comparing the length refuses trailing text, including a time broken off after the date.
    // Written as a negation, the seconds check also refuses NaN, which %lf can read.
    if (static_cast<size_t>(used) != valueText.size() || !date.ok() || h > 23 || mi > 59 || !(s >= 0 && s < 60))
        return false;
    const double whole = std::floor(s);
    const int64_t sinceBase = (sys_days{date} - sys_days{year{1900} / January / 1}) / seconds{1} + h * 3600 + mi * 60 +
                              static_cast<int64_t>(whole);
    // The count wraps in 2036: times from then on count from the wrap, those before from 1968 on.
    constexpr int64_t kWrap = int64_t{1} << 32;
    const int64_t count = sinceBase >= kWrap ? sinceBase - kWrap : sinceBase;
    // Keeps the count unambiguous for FormatBytes: times from 1984/01/01 00:00:00 up to, but not
    // including, 2120/02/07 06:28:16 are accepted.
    if ((sinceBase >= kWrap && count >= 0x9DFF4400) || (sinceBase < kWrap && count < 0x9DFF4400)) return false;
    // Half a second becomes 0x80000000; the cap keeps the product within 32 bits.
    const auto fraction = static_cast<uint32_t>(std::min((s - whole) * 4294967296.0, 4294967295.0));
    for (int i = 0; i < 4; ++i) {
        buffer[i] = static_cast<uint8_t>(static_cast<uint64_t>(count) >> (24 - 8 * i));
        buffer[4 + i] = static_cast<uint8_t>(fraction >> (24 - 8 * i));
    }
    byteCount = 8;
    return true;
}
