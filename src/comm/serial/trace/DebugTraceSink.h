#pragma once

#include <string_view>

// Where the lines of the debug trace go. A line is formatted only while the sink listens, so a
// trace that nobody reads costs no formatting.
class DebugTraceSink {
public:
    virtual ~DebugTraceSink() = default;

    virtual bool IsListening() const = 0;
    // One trace line: the time stamp "hh:mm:ss:mmm " and the message; wide asks for the message
    // as UTF-16LE text in a file.
    virtual void Write(std::string_view stamp, std::string_view message, bool wide) = 0;
};
