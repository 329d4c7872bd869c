#include "iodd/datatypes/TimeT.h"

#include <chrono>
#include <cstdio>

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
    for (uint8_t i = 0; i < 4; ++i) secondsSinceBase = (secondsSinceBase << 8) | (i < byteCount ? bytes[i] : 0u);
    // Seconds from 1900 until the 32-bit count wraps in 2036; smaller counts are past the wrap.
    const sys_seconds base = secondsSinceBase >= 0x9DFF4400u
                                 ? sys_seconds{sys_days{year{1900} / January / 1}}
                                 : sys_days{year{2036} / February / 7} + hours{6} + minutes{28} + seconds{16};
    const year_month_day date{floor<days>(base + seconds{secondsSinceBase})};
    char formatted[32];
    std::snprintf(formatted, sizeof formatted, "%04d/%02u/%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    text = formatted;
    return true;
}
