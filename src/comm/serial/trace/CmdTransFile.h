#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/OsFile.h"

// Process-wide command-trace file: while recording is on, every written command line and
// every received reply line is appended as a row "direction,number,"text"". The direction
// words are Shift-JIS bytes. A send row ends by opening the receive row that its reply
// completes.
class CmdTransFile {
public:
    static CmdTransFile& GetInstance();

    // Creates (or empties) the file for writing; false when it cannot be created.
    bool OpenFile(const std::string& path);
    bool IsOpen() const;
    void CloseFile();
    void SetEnabled(bool enabled) { m_enabled.store(enabled); }
    bool IsEnabled() const { return m_enabled.load(); }
    // Rows are written: recording is on and the file is open.
    bool IsRecording() const { return IsEnabled() && IsOpen(); }

    // The formatted text is a written line ending with ",SUM:xx\r\n"; the row leaves those
    // 9 characters out.
    void WriteSendRow(uint32_t timeoutMs, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // The formatted text is a received line ending with ",SUM:xx"; the row leaves those
    // 7 characters out.
    void WriteReceiveRow(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    CmdTransFile() = default;
    ~CmdTransFile();
    void WriteRow(const std::string& row) const;

    std::atomic<int> m_handle{platform::OsFile::kInvalidFile};
    std::atomic<bool> m_enabled{false};
    // The worker writes send rows while the UI thread may close the file: a row is written
    // whole before the file number is given back, never into a file opened since.
    mutable std::mutex m_fileMutex;
};
