/*
 * Builds a request that carries the current time, read from the platform clock and not from the
 * parameters. DataText packs the days since 1 January 2000 and the time of day into ten
 * hexadecimal digits.
 */
#include "comm/serial/commands/KeepAlive.h"

#include <chrono>
#include <cstdio>


namespace {

// Calendar days, so that a daylight-saving day of 23 or 25 hours still counts as one.
int32_t DaysSince2000(const platform::LocalTime& time) {
    using namespace std::chrono;
    const sys_days date = year_month_day{year{time.year}, month{static_cast<unsigned>(time.month)},
                                         day{static_cast<unsigned>(time.day)}};
    const sys_days epoch = year_month_day{year{2000}, January, day{1}};
    return static_cast<int32_t>((date - epoch).count());
}

}  // namespace

KeepAlive::KeepAlive() : CMakeCmd(kCode) {}

bool KeepAlive::MakeSets(uint8_t cnt, const CmdParamMap& /*params*/) {
    return AddCnt(cnt) && AddSet("DATA", DataText(platform::Clock::Now()));
}

std::string KeepAlive::DataText(const platform::LocalTime& time) {
    char data[16];
    // 2 January 2000, 13:05:09 gives "00010D0509". The day count is cut to 16 bits, which keeps it
    // at four digits.
    std::snprintf(data, sizeof data, "%04X%02X%02X%02X",
                  static_cast<unsigned>(static_cast<uint16_t>(DaysSince2000(time))),
                  static_cast<unsigned>(time.hour), static_cast<unsigned>(time.minute),
                  static_cast<unsigned>(time.second));
    return data;
}
