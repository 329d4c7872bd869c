#pragma once

#include "ui/framework/CTimerTable.h"

// The windows' timers for a test: a timer set goes into its table, but the clock fires none of
// them, so the test fires each tick it needs through the table and a slow run sees the same
// ticks as a fast one. The clock fires the timers set after the scope ends.
class CPausedTimersScope {
public:
    CPausedTimersScope() { CTimerTable::PauseClock(true); }
    ~CPausedTimersScope() { CTimerTable::PauseClock(false); }
    CPausedTimersScope(const CPausedTimersScope&) = delete;
    CPausedTimersScope& operator=(const CPausedTimersScope&) = delete;
};
