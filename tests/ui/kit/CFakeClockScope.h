#pragma once

#include "platform/Clock.h"

// The injectable clock for a test: the tick count and the local time are fixed until changed,
// and the system clock is back when the scope ends.
class CFakeClockScope {
public:
    explicit CFakeClockScope(uint32_t tick = 0, const platform::LocalTime& now = platform::LocalTime()) {
        platform::Clock::SetFakeTick(tick);
        platform::Clock::SetFakeLocalTime(now);
    }
    ~CFakeClockScope() { platform::Clock::UseSystemClock(); }
    CFakeClockScope(const CFakeClockScope&) = delete;
    CFakeClockScope& operator=(const CFakeClockScope&) = delete;

    void Advance(uint32_t milliseconds) { platform::Clock::AdvanceFakeTick(milliseconds); }
    void SetLocalTime(const platform::LocalTime& now) { platform::Clock::SetFakeLocalTime(now); }
};
