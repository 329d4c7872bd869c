/*
 * Writes the command trace as pairs of rows: WriteSendRow writes the sent line and the opening of
 * the receive row, and WriteReceiveRow later adds the reply text and the closing quote. Both
 * format into a local buffer, drop the checksum tail and pass the row to WriteRow, which does the
 * file access under the lock. The handle and the switch are atomic, so IsRecording can look at
 * them without that lock.
 */
#include "comm/serial/trace/CmdTransFile.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "platform/DebugOutput.h"
#include "platform/OsFile.h"

namespace {

constexpr size_t kTextSize = 4096;
// The direction words 送信 and 受信 in Shift-JIS.
constexpr std::string_view kSendWord = "\x91\x97\x90\x4D";
constexpr std::string_view kReceiveWord = "\x8E\xF3\x90\x4D";
// ",SUM:xx\r\n" of a written line and ",SUM:xx" of a received one.
constexpr size_t kSentSumLength = 9;
constexpr size_t kReceivedSumLength = 7;

std::string_view FormatText(char (&text)[kTextSize], const char* format, va_list args) {
    const int length = std::vsnprintf(text, kTextSize, format, args);
    if (length < 0) return {};
    // vsnprintf returns the length the whole text would need, so a cut text is limited to what the
    // buffer holds. The view points into the caller's buffer and is valid no longer than that.
    return {text, std::min(static_cast<size_t>(length), kTextSize - 1)};
}

// The text without its last count characters; a shorter text leaves nothing.
std::string_view DropTail(std::string_view text, size_t count) {
    return text.substr(0, text.size() > count ? text.size() - count : 0);
}

}  // namespace

CmdTransFile& CmdTransFile::GetInstance() {
    static CmdTransFile instance;
    return instance;
}

CmdTransFile::~CmdTransFile() { CloseFile(); }

bool CmdTransFile::OpenFile(const std::string& path) {
    const std::lock_guard<std::mutex> lock(m_fileMutex);
    // The old handle is swapped out before it is closed, so IsOpen does not report a file that is
    // being closed.
    platform::OsFile::Close(m_handle.exchange(platform::OsFile::kInvalidFile));
    m_handle.store(platform::OsFile::OpenOrCreate(path, true));
    return IsOpen();
}

bool CmdTransFile::IsOpen() const { return m_handle.load() != platform::OsFile::kInvalidFile; }

void CmdTransFile::CloseFile() {
    const std::lock_guard<std::mutex> lock(m_fileMutex);
    platform::OsFile::Close(m_handle.exchange(platform::OsFile::kInvalidFile));
}

void CmdTransFile::WriteSendRow(uint32_t timeoutMs, const char* format, ...) {
    // Spares the formatting while nothing is recorded; WriteRow decides again under the lock.
    if (!IsRecording()) return;
    char text[kTextSize] = {};
    va_list args;
    va_start(args, format);
    const std::string_view line = FormatText(text, format, args);
    va_end(args);

    std::string row(kSendWord);
    row += ",100,\"";
    row += DropTail(line, kSentSumLength);
    row += "\"\n";
    row += kReceiveWord;
    // The row stays open after this quote. With a timeout of 500 the file now ends in 受信,500," and
    // the next receive row continues from there.
    row += ',' + std::to_string(timeoutMs) + ",\"";
    WriteRow(row);
}

void CmdTransFile::WriteReceiveRow(const char* format, ...) {
    if (!IsRecording()) return;
    char text[kTextSize] = {};
    va_list args;
    va_start(args, format);
    const std::string_view line = FormatText(text, format, args);
    va_end(args);

    std::string row(DropTail(line, kReceivedSumLength));
    row += "\"\n";
    WriteRow(row);
}

void CmdTransFile::WriteRow(const std::string& row) const {
    const std::lock_guard<std::mutex> lock(m_fileMutex);
    const int handle = m_handle.load();
    // Recording may have been switched off or the file closed since the caller's first test, so
    // both are looked at again while the lock keeps the handle open.
    if (!m_enabled.load() || handle == platform::OsFile::kInvalidFile) return;
    if (!platform::OsFile::Write(handle, row)) platform::WriteDebugOutput("File NG\n");
}
