#pragma once

class DebugTraceSink;

// Program-wide debug trace: a printf-style message, prefixed with the local time
// "hh:mm:ss:mmm ", goes to the debugger output (standard error) while it is switched on and, while
// a debug file is open, to that file. No line end is added: callers end their texts themselves.
// With neither listening nothing is formatted.
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The wide twin: the same message, written to the debug file as UTF-16LE text. The format and
// arguments are UTF-8 here; only the bytes in the file are wide.
void DebugTraceW(const char* format, ...) __attribute__((format(printf, 1, 2)));

// True while a trace line reaches anyone; callers that prepare costly arguments (masked copies
// of lines and bodies) ask first.
bool IsDebugTraceOn();

// Replaces the sink of every trace line; nullptr gives back the standard sink (debugger output
// and debug file).
void SetDebugTraceSink(DebugTraceSink* sink);
