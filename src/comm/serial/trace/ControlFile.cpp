/*
 * Handles one text file at a time: each open first closes the previous file, and reading and
 * writing then use the same handle. Reads go through a buffer that FillReadAhead refills in blocks
 * and ReadOneLineFromFileW cuts into lines, with m_readPosition marking the first byte not yet
 * delivered. GetCsvField works on a line already read and touches no file.
 */
#include "comm/serial/trace/ControlFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/FileFailure.h"
#include "platform/DebugOutput.h"
#include "platform/OsFile.h"
#include "platform/ProgramFolder.h"

namespace {

constexpr size_t kLineBufferSize = 5000;
constexpr size_t kTextSize = 4096;
constexpr size_t kReadAheadSize = 64 * 1024;

// The file and why it did not open, beside where: the trace is all a user's report carries.
void TraceOpenFailure(const char* operation, int line, const std::string& fileName) {
    // errno is read first, because the trace call below may change it.
    const FileFailure failure = FileFailure::FromError(errno);
    DebugTrace("%s(%d) %s: %s\r\n", operation, line, fileName.c_str(), failure.systemText.c_str());
}

}  // namespace

ControlFile::~ControlFile() { CloseFile(); }

bool ControlFile::OpenSpecifiedReadFile(const std::string& fileName) {
    CloseFile();
    m_hFile = platform::OsFile::OpenExisting(fileName, platform::OsFile::Access::Read);
    if (m_hFile == platform::OsFile::kInvalidFile) {
        TraceOpenFailure("ControlFile::OpenSpecifiedReadFile", __LINE__, fileName);
        return false;
    }
    return true;
}

bool ControlFile::OpenSpecifiedReWriteFile(const std::string& fileName) {
    CloseFile();
    // An existing file is tried first; creating one is the fallback when that open fails.
    m_hFile = platform::OsFile::OpenExisting(fileName, platform::OsFile::Access::Rewrite);
    if (m_hFile != platform::OsFile::kInvalidFile) return true;
    m_hFile = platform::OsFile::OpenOrCreate(fileName, true);
    if (m_hFile == platform::OsFile::kInvalidFile) {
        TraceOpenFailure("ControlFile::OpenSpecifiedReWriteFile", __LINE__, fileName);
        return false;
    }
    DebugTrace("%s(%d)\r\n", "ControlFile::OpenSpecifiedReWriteFile", __LINE__);
    return true;
}

bool ControlFile::ReadOneLineFromFileW(std::string& text) {
    std::string line;
    // One byte of the limit stays unused, so a piece holds at most 4999 bytes and the rest of a
    // long line comes with the next call.
    while (line.size() < kLineBufferSize - 1) {
        if (m_readPosition == m_readAhead.size()) {
            if (!FillReadAhead()) {
                DebugTraceW("%s(%d)\r\n", "ControlFile::ReadOneLineFromFileW", __LINE__);
                // A read error drops the piece gathered so far and leaves the caller's text
                // unchanged.
                return false;
            }
            // An empty buffer after a successful fill is the end of the file; a last line without
            // a line feed is still delivered.
            if (m_readAhead.empty()) break;
        }
        const std::string_view held = std::string_view(m_readAhead).substr(m_readPosition);
        const size_t room = kLineBufferSize - 1 - line.size();
        const size_t lineFeed = held.substr(0, room).find('\n');
        // With "ab\ncd" held, the line feed is at 2 and 3 bytes are taken, leaving "cd" for the
        // next call. Without a line feed in reach, everything that fits is taken and the loop goes
        // on.
        const size_t taken = lineFeed == std::string_view::npos ? std::min(room, held.size()) : lineFeed + 1;
        line.append(held.substr(0, taken));
        m_readPosition += taken;
        if (lineFeed != std::string_view::npos) break;
    }
    text.append(line);
    return true;
}

bool ControlFile::FillReadAhead() {
    m_readAhead.resize(kReadAheadSize);
    m_readPosition = 0;
    const long count = platform::OsFile::Read(m_hFile, m_readAhead.data(), m_readAhead.size());
    // Shrinks the buffer to the bytes really read, so its size marks where the next fill is due.
    // An error leaves it empty too, and just the return value tells it from the end of the file.
    m_readAhead.resize(count > 0 ? static_cast<size_t>(count) : 0);
    return count >= 0;
}

bool ControlFile::WriteFileTextA(const char* format, ...) {
    char text[kTextSize] = {};
    va_list args;
    va_start(args, format);
    const int formatted = std::vsnprintf(text, kTextSize, format, args);
    va_end(args);
    const std::string_view bytes(text, formatted < 0 ? 0 : std::min(static_cast<size_t>(formatted), kTextSize - 1));

    // The text goes to the debug output before the file is looked at, so it appears there even
    // when no file is open.
    platform::WriteDebugOutput(bytes);
    if (m_hFile == kNoFile) {
        DebugTrace("%s(%d)\r\n", "ControlFile::WriteFileTextA", __LINE__);
        return false;
    }
    if (!platform::OsFile::Write(m_hFile, bytes)) {
        platform::WriteDebugOutput("File 書き込み失敗した\r\n");
        return false;
    }
    return true;
}

void ControlFile::CloseFile() {
    if (m_hFile != kNoFile) platform::OsFile::Close(m_hFile);
    m_hFile = kNoFile;
    // Bytes left over from this file would otherwise be delivered as the first lines of the next
    // one opened.
    m_readAhead.clear();
    m_readPosition = 0;
}

std::string ControlFile::GetCsvField(uint8_t index, const std::string& text) {
    // Without a CR LF, find gives npos and the minimum turns it into the text's length.
    const size_t lineEnd = std::min(text.find("\r\n"), text.size());
    size_t start = 0;
    for (uint8_t skipped = 0; skipped < index; ++skipped) {
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos) return {};
        start = comma + 1;
    }
    const size_t comma = text.find(',', start);
    const size_t end = comma != std::string::npos ? comma : lineEnd;
    // For index 1 of "a,b\r\n" start is 2 and, with no further comma, end is the line end 3,
    // giving "b". For "a,\r\n" both are 2 and the field is empty.
    return end > start ? text.substr(start, end - start) : std::string();
}

std::string ControlFile::GetModuleFolder() { return platform::ProgramFolder(); }
