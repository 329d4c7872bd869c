#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

// Whether the thread sleeps in the system now: in a wait on a device, a wake or a lock.
inline bool IsAsleep(pid_t thread) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && line.compare(nameEnd, 3, ") S") == 0;
}

// Waits until the thread has told its number (gettid) and sleeps; false when the guard, a bound
// against hanging only, ran out first.
inline bool AwaitAsleep(const std::atomic<pid_t>& thread, std::chrono::steady_clock::duration guard) {
    const auto giveUp = std::chrono::steady_clock::now() + guard;
    while (thread == 0 || !IsAsleep(thread)) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::yield();
    }
    return true;
}
