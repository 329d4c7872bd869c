/*
 * Keeps the row of failed Connects and reports it once it is both long enough and old enough.
 */
#include "CConnectWatch.h"

#include <cstdio>

CConnectWatch::CConnectWatch(int failedInARow, double overSeconds)
    : m_nFailedInARow(failedInARow), m_overSeconds(overSeconds) {}

std::string CConnectWatch::NoteConnect(double now, bool excused) {
    // A link up would have cleared the last Connect, so finding it still here means it failed.
    if (m_lastClear) m_failed.push_back(*m_lastClear);
    m_lastClear = excused ? std::nullopt : std::optional<double>(now);
    if (static_cast<int>(m_failed.size()) < m_nFailedInARow || now - m_failed.front() < m_overSeconds) return {};
    char text[200];
    std::snprintf(text, sizeof text,
                  "the program never connects again: %zu Connects over %.0f s, on a station up with no fault that "
                  "fails one, all failed",
                  m_failed.size(), now - m_failed.front());
    // Emptied so that the next report needs a whole new row.
    m_failed.clear();
    return text;
}

void CConnectWatch::NoteFault() { m_lastClear.reset(); }

void CConnectWatch::NoteLinkUp() {
    m_failed.clear();
    m_lastClear.reset();
}
