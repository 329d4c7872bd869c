#pragma once

// Program-wide debug trace: a printf-style message, prefixed with the local time
// "hh:mm:ss:mmm ", goes to the debugger output (standard error) and, while a debug file is
// open, to that file. No line end is added: callers end their texts themselves.
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The wide twin: the same message, written to the debug file as UTF-16LE text. The format and
// arguments are UTF-8 here; only the bytes in the file are wide.
void DebugTraceW(const char* format, ...) __attribute__((format(printf, 1, 2)));
