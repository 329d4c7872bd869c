#include "app/CPollWorker.h"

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
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_polling.load(); });
        if (m_stop) return;
        lock.unlock();
        m_pass();
        lock.lock();
        m_wake.wait_for(lock, kIdleWait, [this] { return m_stop || m_woken; });
        m_woken = false;
    }
}
