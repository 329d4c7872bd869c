#include "ui/framework/runs/CDeferredCalls.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <deque>
#include <utility>

#include "ui/framework/runs/COpenRuns.h"

namespace {

struct Call {
    std::function<void()> run;
    QPointer<QObject> context;
    bool bound = false;
    uint64_t innermostRun = 0;

    // One for a window behind a modal run (a progress, or a login opened since) waits until that
    // run has ended; one whose window went is dropped at once.
    bool MayRunNow() const {
        return (bound && (context.isNull() || COpenRuns::IsRetired(context))) ||
               !COpenRuns::HoldsBack(context, innermostRun);
    }
};

struct Queue {
    std::deque<Call> calls;
    bool scheduled = false;
    bool running = false;
};

// UI thread only.
Queue& TheQueue() {
    static Queue queue;
    return queue;
}

}  // namespace

void CDeferredCalls::Post(QObject* context, std::function<void()> call) {
    const bool bound = context != nullptr;
    QPointer<QObject> guard(context);
    TheQueue().calls.push_back({[bound, guard, call = std::move(call)] {
                                    if (!bound || (!guard.isNull() && !COpenRuns::IsRetired(guard))) call();
                                },
                                guard, bound, COpenRuns::Innermost()});
    Resume();
}

void CDeferredCalls::Resume() {
    Queue& queue = TheQueue();
    // A call under way runs the ones posted behind it once it returns.
    if (queue.calls.empty() || queue.scheduled || queue.running) return;
    queue.scheduled = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { RunWaiting(); }, Qt::QueuedConnection);
}

void CDeferredCalls::RunWaiting() {
    Queue& queue = TheQueue();
    queue.scheduled = false;
    if (queue.running) return;
    queue.running = true;
    // In the order posted: the calls behind one that waits wait too.
    while (!queue.calls.empty() && queue.calls.front().MayRunNow()) {
        const std::function<void()> call = std::move(queue.calls.front().run);
        queue.calls.pop_front();
        call();
    }
    queue.running = false;
}
