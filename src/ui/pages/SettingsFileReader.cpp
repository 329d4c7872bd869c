/*
 * Reads a settings file strictly forward and turns its quoted values into a count, unit words and
 * settings images. Each step takes a line through ReadOneLineFromFile, cuts the value out with
 * ExtractValue and checks it. The steps share the file position, so after Open they must be called
 * in the order of the lines in the file.
 */
#include "ui/pages/SettingsFileReader.h"

#include <cerrno>
#include <cstdlib>

#include "comm/serial/trace/DebugTrace.h"
#include "data/converters/HexTextToBytes.h"

namespace {

// A whole decimal number, leading blanks and a sign allowed, nothing after it.
bool ParseWholeNumber(const std::string& text, long& value) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol reports an out-of-range number through errno but does not clear it on success, so an
    // old error would otherwise fail a good number.
    errno = 0;
    value = std::strtol(begin, &end, 10);
    return end != begin && *end == '\0' && errno == 0;
}

// The word as its bytes lie in the file, least significant first.
uint32_t WordFromBytes(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

SettingsFileReader::~SettingsFileReader() {
    Close();
}

bool SettingsFileReader::Open(const std::string& path) {
    Close();
    m_hFile = platform::OsFile::OpenExisting(path, platform::OsFile::Access::Read);
    m_nLine = 0;
    return m_hFile != platform::OsFile::kInvalidFile;
}

void SettingsFileReader::Close() {
    platform::OsFile::Close(m_hFile);
    // Forgetting the handle keeps a later Close, such as the destructor's, from closing it twice.
    m_hFile = platform::OsFile::kInvalidFile;
}

bool SettingsFileReader::ReadOneLineFromFile(std::string& line) {
    line.clear();
    ++m_nLine;
    // Reading single bytes leaves the file position exactly at the start of the next line. A line
    // of 2047 bytes still passes if the last one is its line feed.
    while (line.size() < kLineBuffer - 1) {
        char byte = 0;
        if (platform::OsFile::Read(m_hFile, &byte, 1) != 1) break;
        line += byte;
        if (byte == '\n') return true;
    }
    DebugTrace("ユニットの数を読み取る%s %d\r\n", "SettingsFileReader::ReadOneLineFromFile", __LINE__);
    return false;
}

std::string SettingsFileReader::ExtractValue(const std::string& line) {
    // In "UnitNum"="4" the equals sign is at index 9, so the value starts at 11, past the opening
    // quote, and ends before the quote at 12.
    const size_t equals = line.find('=');
    const size_t start = equals == std::string::npos ? 1 : equals + 2;
    if (start > line.size()) return std::string();
    const size_t end = line.find('"', start);
    if (end == std::string::npos) return std::string();
    return line.substr(start, end - start);
}

int SettingsFileReader::ReadUnitCount() {
    std::string line;
    if (!ReadOneLineFromFile(line)) return 0;
    long count = 0;
    if (!ParseWholeNumber(ExtractValue(line), count) || count < 1 || count > kMaxUnits) return 0;
    return static_cast<int>(count);
}

bool SettingsFileReader::ReadUnitWords(int count, std::vector<uint32_t>& words) {
    words.clear();
    for (int k = 0; k < count; ++k) {
        std::string line;
        if (!ReadOneLineFromFile(line)) return false;
        const std::string value = ExtractValue(line);
        uint8_t bytes[4] = {};
        // An empty value is accepted and gives the word 0.
        if (!value.empty() && HexTextToBytes(value.c_str(), bytes, sizeof(bytes)) == 0) return false;
        words.push_back(WordFromBytes(bytes));
    }
    return true;
}

bool SettingsFileReader::ReadUnitSettings(int count, std::vector<SettingsImage>& images) {
    images.clear();
    for (int unit = 0; unit < count; ++unit) {
        std::string line;
        if (!ReadOneLineFromFile(line)) return false;
        const std::string value = ExtractValue(line);
        SettingsImage& image = images.emplace_back();
        // Checking the length first refuses a longer value instead of cutting it. On failure
        // images already holds the entry for this line, so the caller must discard them.
        if (value.size() != kSettingsBytes * 2 ||
            HexTextToBytes(value.c_str(), image.data(), image.size()) != static_cast<int32_t>(kSettingsBytes))
            return false;
    }
    return true;
}
