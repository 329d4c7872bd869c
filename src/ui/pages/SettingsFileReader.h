#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/OsFile.h"

// Reads a station's settings file from its start, one line at a time. A line is the bytes up to
// and including its line feed, at most kLineBuffer - 1 of them; a longer line and a file that
// ends inside a line fail the step that reads it, and nothing past the line is read. The reader
// only reads: what it read goes to the units once the whole file has been read and checked.
class SettingsFileReader {
public:
    static constexpr size_t kLineBuffer = 2048;
    static constexpr int kMaxUnits = 18;
    static constexpr size_t kSettingsBytes = 256;
    using SettingsImage = std::array<uint8_t, kSettingsBytes>;

    SettingsFileReader() = default;
    ~SettingsFileReader();
    SettingsFileReader(const SettingsFileReader&) = delete;
    SettingsFileReader& operator=(const SettingsFileReader&) = delete;

    // Opens an existing file; false when it cannot be opened.
    bool Open(const std::string& path);
    void Close();

    bool ReadOneLineFromFile(std::string& line);
    // The text between "=" plus 2 (or the line's second byte when it has no "=") and the next
    // double quote; empty when no double quote follows.
    static std::string ExtractValue(const std::string& line);
    // The count of the first line, 1 to kMaxUnits; 0 when it is not one or cannot be read.
    int ReadUnitCount();
    // The next count unit lines' words; false when a line cannot be read or its value is not
    // at most 8 hexadecimal digits. A shorter value fills only the first bytes of its word.
    bool ReadUnitWords(int count, std::vector<uint32_t>& words);
    // The settings images of the next count data lines; false at the first line that cannot be
    // read or is not 512 hexadecimal digits.
    bool ReadUnitSettings(int count, std::vector<SettingsImage>& images);
    // The number of the line read last (or failed), counted from 1; 0 before the first.
    int LineNumber() const { return m_nLine; }

private:
    int m_hFile = platform::OsFile::kInvalidFile;
    int m_nLine = 0;
};
