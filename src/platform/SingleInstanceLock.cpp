#include "platform/SingleInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/UserDataFolder.h"

namespace platform {

SingleInstanceLock::~SingleInstanceLock() {
    Release();
}

SingleInstanceLock::Result SingleInstanceLock::Take(const std::string& name) {
    Release();
    const std::string folder = RuntimeFolder();
    if (folder.empty()) return Result::Unavailable;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // Not inherited by programs started from here, which would keep the lock alive.
    const int handle = ::open((folder + name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (handle < 0) return Result::Unavailable;
    int locked;
    do {
        locked = ::flock(handle, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(handle);
        return held ? Result::HeldByAnother : Result::Unavailable;
    }
    m_handle = handle;
    return Result::Taken;
}

void SingleInstanceLock::Release() {
    if (m_handle < 0) return;
    // The file stays: removing it would let a third instance lock a new file of the same name
    // while a second one still holds the old one.
    ::close(m_handle);
    m_handle = -1;
}

}  // namespace platform
