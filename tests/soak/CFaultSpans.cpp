/*
 * Joins repeated fault samples into spans of time and answers which of them touch a given window.
 */
#include "CFaultSpans.h"

#include <algorithm>

void CFaultSpans::Note(double now, int delayMs) {
    // Only the last span can grow, so times must come in rising order; a changed delay starts a
    // new span.
    if (!m_spans.empty() && m_spans.back().delayMs == delayMs && now - m_spans.back().to < 0.5) {
        m_spans.back().to = now;
        return;
    }
    m_spans.push_back({now, now, delayMs});
}

bool CFaultSpans::Meets(const Span& span, double from, double to) {
    // A tick samples the faults every 100 ms: a span reaches a little beyond its samples.
    return span.to + 0.2 >= from && span.from - 0.2 <= to;
}

bool CFaultSpans::Meets(double from, double to, bool delaysToo) const {
    return std::any_of(m_spans.begin(), m_spans.end(), [&](const Span& span) {
        return Meets(span, from, to) && (delaysToo || span.delayMs == 0);
    });
}

int CFaultSpans::LongestDelayMs(double from, double to) const {
    int longest = 0;
    // Gives 0 when no delaying span touches the window.
    for (const Span& span : m_spans)
        if (Meets(span, from, to)) longest = std::max(longest, span.delayMs);
    return longest;
}
