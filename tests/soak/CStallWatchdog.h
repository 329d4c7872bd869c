#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Watches the UI thread from a thread of its own: the soak's tick beats it, and each step the
// soak takes is entered. When no beat comes for the bound (the UI thread blocked in a wait without end, where no
// timer of the soak can run), it prints the step and how to run the same soak again, and aborts
// the run. It also keeps the longest
// pause between two beats, which the soak reports.
class CStallWatchdog {
public:
    CStallWatchdog(int boundSeconds, std::string replay);
    ~CStallWatchdog();
    CStallWatchdog(const CStallWatchdog&) = delete;
    CStallWatchdog& operator=(const CStallWatchdog&) = delete;

    // Returns the pause since the beat before, in seconds.
    double Beat();
    // The step under way, which a stall names.
    void Enter(const std::string& step);
    // The longest pause between beats so far, in seconds, and the step it came in.
    double LongestPauseSeconds() const;
    std::string LongestPauseStep() const;

private:
    void Watch();

    const std::chrono::seconds m_bound;
    const std::string m_replay;
    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    std::chrono::steady_clock::time_point m_lastBeat;
    std::string m_step;
    double m_longestPause = 0;
    std::string m_longestPauseStep;
    bool m_bStop = false;
    std::thread m_thread;
};
