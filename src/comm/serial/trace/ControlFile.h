#pragma once

#include <cstdint>
#include <string>

// One file of the program's own small text files: open for reading or rewriting, read a
// line, write formatted text, close. Also the comma-separated field of a line and the
// program's folder, which need no file.
class ControlFile {
public:
    ControlFile() = default;
    ControlFile(const ControlFile&) = delete;
    ControlFile& operator=(const ControlFile&) = delete;
    ~ControlFile();

    bool OpenSpecifiedReadFile(const std::string& fileName);
    // Opens the file emptied, creating it when missing: the new text is all it holds.
    bool OpenSpecifiedReWriteFile(const std::string& fileName);
    // Appends the next line, line feed (and a CR before it) included, to text. At the end of
    // the file nothing is appended and the result is still true. A line of 5000 bytes or more
    // comes in pieces of 4999 bytes.
    bool ReadOneLineFromFileW(std::string& text);
    // Writes the formatted text (cut at 4095 characters); no line end is added.
    bool WriteFileTextA(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void CloseFile();

    // Field index (from 0) of a comma-separated line, without the line's CR LF; empty when
    // the line has fewer fields.
    static std::string GetCsvField(uint8_t index, const std::string& text);
    // The running program's folder, ending with '/'; empty when it cannot be read.
    static std::string GetModuleFolder();

private:
    // No file open; a failed open leaves the invalid handle until CloseFile.
    static constexpr int kNoFile = -2;

    // Lines are cut from what one read brought, not read a byte per call.
    bool FillReadAhead();

    int m_hFile = kNoFile;
    std::string m_readAhead;
    size_t m_readPosition = 0;
};
