#include "ui/pages/CsvFileWriter.h"

CsvFileWriter::~CsvFileWriter() {
    Close();
}

bool CsvFileWriter::Open(const std::string& path) {
    Close();
    m_hFile = platform::OsFile::OpenOrCreate(path, true);
    return m_hFile != platform::OsFile::kInvalidFile;
}

bool CsvFileWriter::WriteLine(const QStringList& cells) {
    return m_hFile != platform::OsFile::kInvalidFile && platform::OsFile::Write(m_hFile, FormatLine(cells));
}

bool CsvFileWriter::Close() {
    const int handle = m_hFile;
    m_hFile = platform::OsFile::kInvalidFile;
    return platform::OsFile::Close(handle);
}

std::string CsvFileWriter::FormatLine(const QStringList& cells) {
    std::string line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0) line += ',';
        QString cell = cells[i];
        cell.replace(QLatin1Char('"'), QLatin1String("\"\""));
        line += '"' + cell.toStdString() + '"';
    }
    line += "\r\n";
    return line;
}
