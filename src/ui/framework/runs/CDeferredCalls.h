#pragma once

#include <functional>

class QObject;

// Calls the UI thread makes once the tick or window message under way has returned: in the order
// posted and one at a time, so that a call opening a message box or a modal run ends before the
// next one starts, while the timers tick on behind it. A call whose context object is gone (or a
// window retired under a run, see COpenRuns) by its turn is dropped; a null context never goes.
// A call never runs inside the wait of another modal run that blocks every window (a progress),
// nor of one opened after it was posted (a login): it waits until that run has ended, unless it
// is for that run's own dialog.
class CDeferredCalls {
public:
    static void Post(QObject* context, std::function<void()> call);
    // Runs the calls waiting, once the event under way has returned; told as each modal run ends.
    static void Resume();

private:
    static void RunWaiting();
};
