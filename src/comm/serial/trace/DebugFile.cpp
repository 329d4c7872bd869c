/*
 * Gathers trace bytes in one pending string and hands them to the open file when the string is
 * full, when a background thread's period ends, or when the file is emptied, replaced or closed.
 * One mutex guards the pending string, while the handle is atomic and can be read without it.
 * FlushLocked expects its caller to hold the mutex; StopFlusher takes it itself and must be called
 * without it.
 */
#include "comm/serial/trace/DebugFile.h"

#include <chrono>
#include <cstdlib>

#include "comm/serial/trace/DebugTrace.h"
#include "platform/DebugOutput.h"
#include "platform/OsFile.h"

namespace {

constexpr auto kFlushPeriod = std::chrono::seconds(1);
// A full buffer is written at once, so that a burst of lines never holds much memory.
constexpr size_t kLargestPending = 64 * 1024;

}  // namespace

DebugFile& DebugFile::GetInstance() {
    // Never destroyed: destructors of other statics may still trace at process end.
    static DebugFile* instance = new DebugFile;
    return *instance;
}

void DebugFile::FlushAtExit() {
    DebugFile& file = GetInstance();
    file.StopFlusher();
    std::lock_guard lock(file.m_mutex);
    file.FlushLocked();
    // No thread flushes from here on, so a line traced later in the exit goes straight to the
    // file.
    file.m_buffered = false;
}

bool DebugFile::Create(const std::string& path, bool buffered) {
    // The old thread has to be joined first: assigning to m_flusher while it is joinable would
    // terminate the program.
    StopFlusher();
    const int handle = platform::OsFile::OpenOrCreate(path, true);
    {
        std::lock_guard lock(m_mutex);
        // Pending bytes belong to the old handle, so they go out before it is replaced.
        FlushLocked();
        m_handle.store(handle);
        m_buffered = buffered && handle >= 0;
        // Cleared before the new thread starts, or its loop would end at once.
        m_stopping = false;
    }
    if (m_buffered) {
        static std::once_flag atExit;
        std::call_once(atExit, [] { std::atexit(&DebugFile::FlushAtExit); });
        m_flusher = std::thread(&DebugFile::FlushEverySecond, this);
    }
    return handle != platform::OsFile::kInvalidFile;
}

void DebugFile::Write(std::string_view bytes) {
    std::lock_guard lock(m_mutex);
    const int handle = m_handle.load();
    if (handle == kNoFile) return;
    if (m_buffered && handle >= 0) {
        m_pending.append(bytes);
        if (m_pending.size() >= kLargestPending) FlushLocked();
        return;
    }
    if (!platform::OsFile::Write(handle, bytes)) platform::WriteDebugOutput("File NG\n");
}

void DebugFile::FlushLocked() {
    if (m_pending.empty()) return;
    const int handle = m_handle.load();
    if (handle != kNoFile && !platform::OsFile::Write(handle, m_pending)) platform::WriteDebugOutput("File NG\n");
    m_pending.clear();
}

void DebugFile::FlushEverySecond() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        m_wake.wait_for(lock, kFlushPeriod, [this] { return m_stopping; });
        FlushLocked();
    }
}

void DebugFile::StopFlusher() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // The thread needs the mutex to leave its wait, so joining it under the lock would deadlock.
    if (m_flusher.joinable()) m_flusher.join();
}

bool DebugFile::Rewind() {
    std::lock_guard lock(m_mutex);
    FlushLocked();
    const int handle = m_handle.load();
    if (handle < 0) return false;
    return platform::OsFile::RewindAndTruncate(handle);
}

void DebugFile::Close() {
    // Traced before the lock is taken, as the standard sink leads back to Write, which locks the
    // same mutex.
    DebugTrace("**********************EOF****************************");
    StopFlusher();
    std::lock_guard lock(m_mutex);
    FlushLocked();
    m_buffered = false;
    const int handle = m_handle.exchange(kNoFile);
    if (handle != kNoFile) platform::OsFile::Close(handle);
}
