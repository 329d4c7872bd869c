#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

// The connection dialog's two files in the per-user folder. They are read only from there and
// written only there: a writer first creates the whole folder path, and when that or the
// write fails it writes a trace line and nothing anywhere else.
//
// "log.vrk": "OK" or "NG", the bytes 0D 0D 0A, then the address in UTF-8 (at most 1023 bytes)
// without a line end. "language.cnf": the language index in decimal, then CR LF.

// The address of the last connection; empty when the file is missing or its first line is "NG".
QString ReadLastConnection();
bool WriteLastConnection(const QString& address, bool ok);

// The saved language index; 4 when the file cannot be read.
int32_t ReadLanguageFile();
bool WriteLanguageFile(int32_t languageIndex);

// The number at the start of a text: leading blanks skipped, an optional sign, then decimal
// digits up to the first other character; 0 without digits. Held within int32.
int32_t LeadingInteger(std::string_view text);
