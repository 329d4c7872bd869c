#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

// Received lines (from "CMD:" up to, not including, the CR LF) waiting to be analysed. The port
// pushes on the worker thread, the reply analysis reads and pops on the UI thread; every
// operation holds the queue's lock throughout.
class ReceivedLineQueue {
public:
    void Push(const std::string& line);
    size_t GetCount();
    // A copy of the oldest line; empty when the queue is empty.
    std::string Front();
    void PopFront();
    void Clear();

private:
    std::deque<std::string> m_lines;
    std::mutex m_mutex;
};
