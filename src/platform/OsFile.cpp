#include "platform/OsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

int OsFile::OpenExisting(const std::string& path, Access access) {
    const int flags = (access == Access::Read    ? O_RDONLY
                       : access == Access::Write ? O_WRONLY
                                                 : O_WRONLY | O_TRUNC) |
                      O_CLOEXEC;
    return ::open(path.c_str(), flags);
}

int OsFile::OpenOrCreate(const std::string& path, bool truncate) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0);
    return ::open(path.c_str(), flags, 0644);
}

int OsFile::CreatePrivate(const std::string& path) {
    const int handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (handle < 0) return kInvalidFile;
    // The mode given to open counts only for a new file; a replaced one keeps its own, so it is
    // set before the old content goes, and a file whose mode cannot be set is left as it was.
    if (::fchmod(handle, 0600) != 0 || ::ftruncate(handle, 0) != 0) {
        ::close(handle);
        return kInvalidFile;
    }
    return handle;
}

bool OsFile::Write(int handle, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(handle, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

long OsFile::Read(int handle, void* buffer, size_t size) {
    for (;;) {
        const ssize_t count = ::read(handle, buffer, size);
        if (count < 0 && errno == EINTR) continue;
        return static_cast<long>(count);
    }
}

bool OsFile::RewindAndTruncate(int handle) { return ::lseek(handle, 0, SEEK_SET) == 0 && ::ftruncate(handle, 0) == 0; }

bool OsFile::Close(int handle) {
    return handle >= 0 && ::close(handle) == 0;
}

std::string OsFile::LastErrorText() { return std::strerror(errno); }

}  // namespace platform
