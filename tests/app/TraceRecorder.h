/*
 * Keeps each debug trace message in memory so that a test can count those containing a given text.
 */
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/DebugTraceSink.h"

// The debug trace's lines while it lives, from any thread.
class TraceRecorder : public DebugTraceSink {
public:
    TraceRecorder() { SetDebugTraceSink(this); }
    // Sets null, not the sink set before, so two recorders must not overlap in lifetime.
    ~TraceRecorder() override { SetDebugTraceSink(nullptr); }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;
    bool IsListening() const override { return true; }
    void Write(std::string_view, std::string_view message, bool) override {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Stores a copy, since the viewed text may not outlive the call.
        m_lines.emplace_back(message);
    }
    int CountContaining(const std::string& text) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        int count = 0;
        // Counts lines, not occurrences: a line holding the text twice adds 1.
        for (const std::string& line : m_lines) count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};
