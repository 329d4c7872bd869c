#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

// The process-wide debug file of the debug run modes. It holds no file until the start-up
// creates one; a failed creation keeps the invalid handle, so every later trace write reports
// "File NG".
class DebugFile {
public:
    static constexpr int kNoFile = -2;

    static DebugFile& GetInstance();

    int GetHandle() const { return m_handle.load(); }
    void SetHandle(int handle) { m_handle.store(handle); }

    // Creates (or empties) the file for writing; on failure the invalid handle is kept. A
    // buffered file (the run modes') collects the lines and writes them at least once a second,
    // before a rewind and at the close or the end of the process, so that a trace line costs no
    // write call; the others are written line by line.
    bool Create(const std::string& path, bool buffered = false);
    // Writes the bytes, or adds them to the buffer; a failed write reports "File NG".
    void Write(std::string_view bytes);
    // Empties the file; the next lines are written from its start.
    bool Rewind();
    // Traces the end line and closes the file; runs once at process end.
    void Close();

private:
    DebugFile() = default;

    static void FlushAtExit();

    void FlushLocked();
    void FlushEverySecond();
    void StopFlusher();

    std::atomic<int> m_handle{kNoFile};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_pending;
    bool m_buffered = false;
    bool m_stopping = false;
    std::thread m_flusher;
};
