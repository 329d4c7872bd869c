#pragma once

namespace platform {

// A wake-up one thread can give another that waits for work, also beside a device it polls.
// Signals given while nobody waits are kept until the next wait, so none is lost between a
// check for work and the wait that follows it.
class WakeEvent {
public:
    WakeEvent();
    ~WakeEvent();
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;

    // Any thread.
    void Signal();
    // Waits at most waitMs for a signal and takes every signal given so far: true when there was one.
    bool Wait(int waitMs);
    // Takes the signals given so far without waiting.
    void Clear();
    // Readable while a signal is pending, for a poll beside other descriptors.
    int Fd() const { return m_fd; }

private:
    int m_fd = -1;
};

}  // namespace platform
