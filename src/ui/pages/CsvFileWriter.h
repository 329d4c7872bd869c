#pragma once

#include <QStringList>
#include <string>

#include "comm/serial/trace/FileFailure.h"
#include "platform/OsFile.h"

// Writes a CSV file as UTF-8 without a byte-order mark: every cell between double quotes (a
// double quote inside doubled), cells joined by commas, every line ending in CR LF.
class CsvFileWriter {
public:
    CsvFileWriter() = default;
    ~CsvFileWriter();
    CsvFileWriter(const CsvFileWriter&) = delete;
    CsvFileWriter& operator=(const CsvFileWriter&) = delete;

    // Creates the file or empties it; false when it cannot be opened.
    bool Open(const std::string& path);
    // False when there is no open file or the line is not written whole.
    bool WriteLine(const QStringList& cells);
    // False when there was no open file or the system could not finish writing it.
    bool Close();

    static std::string FormatLine(const QStringList& cells);
    // Why the first failed step failed; reason None while none has.
    const FileFailure& LastFailure() const { return m_failure; }

private:
    // Keeps the first failure: what follows it fails because of it.
    bool Failed();

    int m_hFile = platform::OsFile::kInvalidFile;
    FileFailure m_failure;
};
