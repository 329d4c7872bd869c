#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Thin wrappers over POSIX file descriptors, the handles that the program's own files are kept in.
// A handle of kInvalidFile is what a failed open leaves; every operation on it fails.
class OsFile {
public:
    static constexpr int kInvalidFile = -1;

    // Rewrite writes from the start of an emptied file; Read and Write keep the content.
    enum class Access { Read, Write, Rewrite };

    // Opens an existing file; never creates one.
    static int OpenExisting(const std::string& path, Access access);
    // Opens the file for writing, creating it when missing; truncate empties an existing one.
    static int OpenOrCreate(const std::string& path, bool truncate);
    // Creates or empties the file, readable and writable by its owner only, also when it
    // replaces a file others could read.
    static int CreatePrivate(const std::string& path);

    // Writes every byte or fails.
    static bool Write(int handle, std::string_view bytes);
    // Reads up to size bytes; returns the count (0 at the end) or -1 on failure.
    static long Read(int handle, void* buffer, size_t size);
    // False when the handle is invalid or the system reports a failed close (data not written).
    static bool Close(int handle);
    // Moves the position back to 0 and sets the end of the file there: the file is empty.
    static bool RewindAndTruncate(int handle);

    static std::string LastErrorText();
};

}  // namespace platform
