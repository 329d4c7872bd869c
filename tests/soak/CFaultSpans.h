#pragma once

#include <vector>

// When a fault that keeps or holds back the station's replies was on, in seconds since the soak's
// start, as the soak's ticks sampled it: samples of one kind less than half a second apart make
// one span.
class CFaultSpans {
public:
    // The fault was seen on now; delayMs 0 for replies kept or spoiled, else only this late.
    void Note(double now, int delayMs = 0);
    // Whether a span meets [from, to]: any span when delaysToo, else only one that kept replies.
    bool Meets(double from, double to, bool delaysToo) const;
    // The longest delay of the spans that meet [from, to]; 0 when none delayed.
    int LongestDelayMs(double from, double to) const;

private:
    struct Span {
        double from = 0;
        double to = 0;
        int delayMs = 0;
    };

    static bool Meets(const Span& span, double from, double to);

    std::vector<Span> m_spans;
};
