/*
 * Passes lines between threads, first in, first out; Front leaves the line queued until PopFront.
 */
#include "comm/serial/ReceivedLineQueue.h"

void ReceivedLineQueue::Push(const std::string& line) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.push_back(line);
}

size_t ReceivedLineQueue::GetCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines.size();
}

std::string ReceivedLineQueue::Front() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines.empty() ? std::string() : m_lines.front();
}

void ReceivedLineQueue::PopFront() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Clear may have emptied the queue since Front, and pop_front on an empty deque is undefined.
    if (!m_lines.empty()) m_lines.pop_front();
}

void ReceivedLineQueue::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}
