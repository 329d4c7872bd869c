#include "comm/serial/trace/DebugFile.h"

#include "comm/serial/trace/DebugTrace.h"
#include "platform/OsFile.h"

DebugFile& DebugFile::GetInstance() {
    static DebugFile instance;
    return instance;
}

bool DebugFile::Create(const std::string& path) {
    const int handle = platform::OsFile::OpenOrCreate(path, true);
    m_handle.store(handle);
    return handle != platform::OsFile::kInvalidFile;
}

bool DebugFile::Rewind() {
    const int handle = m_handle.load();
    if (handle < 0) return false;
    return platform::OsFile::TruncateHereAndRewind(handle);
}

void DebugFile::Close() {
    DebugTrace("**********************EOF****************************");
    const int handle = m_handle.exchange(kNoFile);
    if (handle != kNoFile) platform::OsFile::Close(handle);
}
