/*
 * Aborts the process from a second thread once no beat has come for the bound. The beat time, the
 * step and the stop flag are shared under one mutex, which Watch gives up while it waits.
 */
#include "CStallWatchdog.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

// m_thread is declared last, so the state Watch reads is built before it starts; the first bound
// counts from construction.
CStallWatchdog::CStallWatchdog(int boundSeconds, std::string replay)
    : m_bound(boundSeconds), m_replay(std::move(replay)), m_lastBeat(std::chrono::steady_clock::now()), m_thread([this] { Watch(); }) {}

CStallWatchdog::~CStallWatchdog() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_stopped.notify_all();
    // The join must end Watch before the mutex and the strings it uses are destroyed.
    m_thread.join();
}

void CStallWatchdog::Enter(const std::string& step) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_step = step;
}

double CStallWatchdog::Beat() {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(m_mutex);
    const double pause = std::chrono::duration<double>(now - m_lastBeat).count();
    if (pause > m_longestPause) {
        m_longestPause = pause;
        m_longestPauseStep = m_step;
    }
    m_lastBeat = now;
    return pause;
}

double CStallWatchdog::LongestPauseSeconds() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_longestPause;
}

std::string CStallWatchdog::LongestPauseStep() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_longestPauseStep;
}

void CStallWatchdog::Watch() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_bStop) {
        // The thread wakes now and then only to look; it measures nothing by its own waits.
        m_stopped.wait_for(lock, std::chrono::milliseconds(500));
        if (m_bStop || std::chrono::steady_clock::now() - m_lastBeat < m_bound) continue;
        std::fprintf(stdout, "SOAK FAILURE: the UI thread has not run for %lld s, in step: %s\n  replay: %s\n",
                     static_cast<long long>(m_bound.count()), m_step.c_str(), m_replay.c_str());
        // abort need not flush stdio's buffers, so without this the message could be lost.
        std::fflush(stdout);
        std::abort();
    }
}
