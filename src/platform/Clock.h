#pragma once

#include <cstdint>

namespace platform {

// Local calendar time, as the system clock shows it, to the millisecond.
struct LocalTime {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 6;  // 0 = Sunday
};

// The millisecond tick count and the local clock. Both can be replaced by a fixed value so that
// tests set the time, run past the 32-bit tick wrap and step over time-outs without sleeping.
class Clock {
public:
    // Milliseconds since an arbitrary start, wrapping at 32 bits.
    static uint32_t TickCount();
    static LocalTime Now();

    static void SetFakeTick(uint32_t tick);
    static void AdvanceFakeTick(uint32_t milliseconds);
    static void SetFakeLocalTime(const LocalTime& time);
    static void UseSystemClock();
};

}  // namespace platform
