/*
 * Serves a millisecond tick and the local time, each from the system or from a value set by the
 * caller. The tick and the time are replaced independently: the tick through two atomics, the time
 * under a mutex. UseSystemClock returns both to the system.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>

namespace platform {
namespace {

std::atomic<bool> g_tickFaked{false};
std::atomic<uint32_t> g_fakeTick{0};

// Guards the flag and the time together, because the structure is too large to be read in one
// step.
std::mutex g_timeMutex;
bool g_timeFaked = false;
LocalTime g_fakeTime;

LocalTime SystemLocalTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same reading as the seconds, so both describe one instant: 5123 ms gives
    // second 5 and millisecond 123.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    localtime_r(&seconds, &parts);
    LocalTime time;
    time.year = parts.tm_year + 1900;
    time.month = parts.tm_mon + 1;
    time.day = parts.tm_mday;
    time.hour = parts.tm_hour;
    time.minute = parts.tm_min;
    time.second = parts.tm_sec;
    time.millisecond = static_cast<int>(millis);
    time.dayOfWeek = parts.tm_wday;
    return time;
}

}  // namespace

uint32_t Clock::TickCount() {
    if (g_tickFaked.load()) return g_fakeTick.load();
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, which makes the count wrap after about 49.7 days.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

LocalTime Clock::Now() {
    {
        std::lock_guard lock(g_timeMutex);
        if (g_timeFaked) return g_fakeTime;
    }
    return SystemLocalTime();
}

void Clock::SetFakeTick(uint32_t tick) {
    // The value goes in before the flag, so a reader that sees the flag never gets the previous
    // fake tick.
    g_fakeTick.store(tick);
    g_tickFaked.store(true);
}

void Clock::AdvanceFakeTick(uint32_t milliseconds) { g_fakeTick.fetch_add(milliseconds); }

void Clock::SetFakeLocalTime(const LocalTime& time) {
    std::lock_guard lock(g_timeMutex);
    g_fakeTime = time;
    g_timeFaked = true;
}

void Clock::UseSystemClock() {
    g_tickFaked.store(false);
    std::lock_guard lock(g_timeMutex);
    g_timeFaked = false;
}

}  // namespace platform
