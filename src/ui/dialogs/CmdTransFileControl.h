#pragma once

#include <QString>
#include <cstdint>

// What the command-trace window does with the process-wide command-trace file.

// Creates the file, emptying an old one; when it cannot be created the user is told and the
// result is false.
bool OpenTraceFile(const QString& fileName);
void CloseTraceFile();
bool IsTraceFileOpen();
void SetTraceEnabled(uint8_t enabled);
