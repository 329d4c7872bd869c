#include "app/CPollWorker.h"

#include <pthread.h>
#include <utility>

CPollWorker::CPollWorker(std::function<void()> pass) : m_pass(std::move(pass)), m_thread([this] { Loop(); }) {}

CPollWorker::~CPollWorker() { Stop(); }

void CPollWorker::SetPolling(bool on) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_polling.store(on);
    }
    if (on) m_wake.notify_one();
}

void CPollWorker::Wake() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_woken = true;
    }
    m_wake.notify_one();
}

void CPollWorker::Stop() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) m_thread.join();
}

void CPollWorker::Loop() {
    pthread_setname_np(pthread_self(), "ksv-worker");
    int shortPasses = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_polling.load(); });
        if (m_stop) return;
        lock.unlock();
        const auto started = std::chrono::steady_clock::now();
        m_pass();
        // A short pass read what had come; the parts of a reply follow at once. Only a long run
        // of short ones, from a transport with nothing to wait on, waits for a wake or the idle wait.
        shortPasses = std::chrono::steady_clock::now() - started >= kWaitedPass ? 0 : shortPasses + 1;
        lock.lock();
        if (shortPasses >= kShortPassesBeforeWait)
            m_wake.wait_for(lock, kIdleWait, [this] { return m_stop || m_woken; });
        m_woken = false;
    }
}
