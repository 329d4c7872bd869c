#pragma once

#include <functional>

class QWidget;

// How long a wait on Qt's event loop may last before the test fails. A wait ends as soon as its
// condition holds, so only a failing test waits so long; it is long enough for a machine busy
// with other builds, running the sanitizer build.
inline constexpr int kEventWaitMs = 20000;

// Runs Qt's event loop until the condition holds, for what only the event loop brings (a pop-up
// shown or closed by a queued call, a modal run under way); false when it does not hold within
// kEventWaitMs. Unlike QTRY_*, whose failure GoogleTest never sees, the caller asserts on the
// result. A step that runs a whole exchange with the program (a login, a reconnect) may give a
// longer bound.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = kEventWaitMs);

// Waits for a condition another thread makes hold, running no event meanwhile: what that thread
// posts as it does so stays queued behind the caller's next step. False after kEventWaitMs.
bool SpinUntil(const std::function<bool()>& condition);

// The same for the window being exposed, and for it being the active window.
bool WaitUntilExposed(QWidget* window);
bool WaitUntilActive(QWidget* window);
