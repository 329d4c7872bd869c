#pragma once

#include <string>

namespace platform {

// Keeps one instance of the program per user: an exclusive lock on a file of the given name in
// the runtime folder. The system drops the lock when the process ends in any way, so a killed
// instance never blocks the next start.
class SingleInstanceLock {
public:
    SingleInstanceLock() = default;
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    enum class Result { Taken, HeldByAnother, Unavailable };

    // Unavailable when the lock file cannot be opened (no runtime folder, no rights); the caller
    // then runs without the single-instance guard, as it could not tell another instance apart.
    Result Take(const std::string& name);
    void Release();
    bool IsHeld() const { return m_handle >= 0; }

private:
    int m_handle = -1;
};

}  // namespace platform
