#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The thread that runs the hub's send and receive steps. It runs one pass after another while
// polling is on. The transports wait in their receive step for a reply or for queued work, so a
// pass that waited is followed at once; a transport that returns at once every time (a run of
// short passes) is held for a wake or a short idle wait instead, so that it does not keep a
// processor busy. While polling is off the worker blocks until polling is switched on. Stop ends
// it after the pass it is in.
class CPollWorker {
public:
    // The longest wait for a wake between passes.
    static constexpr std::chrono::milliseconds kIdleWait{1};
    static constexpr int kShortPassesBeforeWait = 8;
    // A pass at least this long waited in its transport (a wait of 1 ms may end a little early).
    static constexpr std::chrono::microseconds kWaitedPass{500};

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
