#include "platform/WakeEvent.h"

#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

WakeEvent::WakeEvent() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeEvent::~WakeEvent() {
    if (m_fd >= 0) ::close(m_fd);
}

void WakeEvent::Signal() {
    const uint64_t one = 1;
    // Fails only when the counter is full, and then a signal is pending anyway.
    [[maybe_unused]] const ssize_t written = ::write(m_fd, &one, sizeof(one));
}

bool WakeEvent::Wait(int waitMs) {
    pollfd waiting{m_fd, POLLIN, 0};
    if (::poll(&waiting, 1, waitMs) <= 0) return false;
    Clear();
    return true;
}

void WakeEvent::Clear() {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t taken = ::read(m_fd, &count, sizeof(count));
}

}  // namespace platform
