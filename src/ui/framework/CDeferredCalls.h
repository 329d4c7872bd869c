#pragma once

#include <functional>

class QObject;

// Calls the UI thread makes once the tick or window message under way has returned: in the order
// posted and one at a time, so that a call opening a message box or a modal run ends before the
// next one starts, while the timers tick on behind it. A call whose context object is gone (or a
// window retired under a run, see COpenRuns) by its turn is dropped; a null context never goes.
class CDeferredCalls {
public:
    static void Post(QObject* context, std::function<void()> call);

private:
    static void RunWaiting();
};
