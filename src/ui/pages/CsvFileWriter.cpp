/*
 * Writes quoted lines to one file at a time and remembers the first failure until the next Open.
 * Each failing system step runs through Failed, which always returns false and so also serves as
 * the step's result.
 */
#include "ui/pages/CsvFileWriter.h"

#include <cerrno>

CsvFileWriter::~CsvFileWriter() {
    Close();
}

bool CsvFileWriter::Open(const std::string& path) {
    Close();
    m_failure = FileFailure();
    m_hFile = platform::OsFile::OpenOrCreate(path, true);
    return m_hFile != platform::OsFile::kInvalidFile || Failed();
}

bool CsvFileWriter::WriteLine(const QStringList& cells) {
    if (m_hFile == platform::OsFile::kInvalidFile) return false;
    return platform::OsFile::Write(m_hFile, FormatLine(cells)) || Failed();
}

bool CsvFileWriter::Close() {
    // The member is cleared before closing, so a failed close is not tried again by the
    // destructor.
    const int handle = m_hFile;
    m_hFile = platform::OsFile::kInvalidFile;
    if (handle == platform::OsFile::kInvalidFile) return false;
    return platform::OsFile::Close(handle) || Failed();
}

bool CsvFileWriter::Failed() {
    // errno must be read right after the failed step, before another call can change it.
    if (m_failure.reason == FileFailure::Reason::None) m_failure = FileFailure::FromError(errno);
    return false;
}

std::string CsvFileWriter::FormatLine(const QStringList& cells) {
    std::string line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0) line += ',';
        QString cell = cells[i];
        // A cell a"b becomes "a""b" once the outer quotes are added.
        cell.replace(QLatin1Char('"'), QLatin1String("\"\""));
        line += '"' + cell.toStdString() + '"';
    }
    line += "\r\n";
    return line;
}
