#pragma once

#include <atomic>
#include <string>

// The process-wide debug file of the debug run modes. It holds no file until the start-up
// creates one; a failed creation keeps the invalid handle, so every later trace write reports
// "File NG".
class DebugFile {
public:
    static constexpr int kNoFile = -2;

    static DebugFile& GetInstance();

    int GetHandle() const { return m_handle.load(); }
    void SetHandle(int handle) { m_handle.store(handle); }

    // Creates (or empties) the file for writing; on failure the invalid handle is kept.
    bool Create(const std::string& path);
    // Cuts the file at the current position and writes from its start again.
    bool Rewind();
    // Traces the end line and closes the file; runs once at process end.
    void Close();

private:
    DebugFile() = default;
    std::atomic<int> m_handle{kNoFile};
};
