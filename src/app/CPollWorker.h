#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The thread that runs the hub's send and receive steps. It runs one pass after another while
// polling is on, pausing after each pass until woken or until a short idle wait has passed; while
// polling is off it blocks until polling is switched on. Stop ends it after the pass it is in.
class CPollWorker {
public:
    // After a pass the worker waits at most this long for a wake.
    static constexpr std::chrono::milliseconds kIdleWait{1};

    explicit CPollWorker(std::function<void()> pass);
    ~CPollWorker();
    CPollWorker(const CPollWorker&) = delete;
    CPollWorker& operator=(const CPollWorker&) = delete;

    // Any thread.
    void SetPolling(bool on);
    bool IsPolling() const { return m_polling.load(); }
    // Something was queued: the next pass starts at once.
    void Wake();
    // Asks the loop to end and waits until it has; passes begun run to their end first.
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }

private:
    void Loop();

    std::function<void()> m_pass;
    std::atomic<bool> m_polling{false};
    bool m_woken = false;
    bool m_stop = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
};
