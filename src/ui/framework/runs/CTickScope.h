#pragma once

// Marks the UI thread as handling a timer tick or a window message for as long as it lives.
// Nothing that runs an event loop of its own (a message box, a modal run) may start there: the
// loop would hold the tick under way, and with the analysis tick the whole link, until the user
// answers.
class CTickScope {
public:
    CTickScope();
    ~CTickScope();
    CTickScope(const CTickScope&) = delete;
    CTickScope& operator=(const CTickScope&) = delete;

    static bool IsInside();
};
