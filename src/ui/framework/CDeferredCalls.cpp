/*
 * Keeps one queue of calls and empties it from the event loop. Post schedules a single RunWaiting
 * for however many calls are waiting, and that loop also takes those added while it runs.
 */
#include "ui/framework/CDeferredCalls.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <deque>
#include <utility>

#include "ui/framework/COpenRuns.h"

namespace {

struct Queue {
    std::deque<std::function<void()>> calls;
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
    Queue& queue = TheQueue();
    // The guard turns null when the context is destroyed; bound tells that from a context that was
    // null from the start.
    queue.calls.push_back([bound, guard, call = std::move(call)] {
        if (!bound || (!guard.isNull() && !COpenRuns::IsRetired(guard))) call();
    });
    // A call under way runs the ones posted behind it once it returns.
    if (queue.scheduled || queue.running) return;
    queue.scheduled = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { RunWaiting(); }, Qt::QueuedConnection);
}

void CDeferredCalls::RunWaiting() {
    Queue& queue = TheQueue();
    queue.scheduled = false;
    if (queue.running) return;
    queue.running = true;
    while (!queue.calls.empty()) {
        // Taken off the queue before it runs, since the call may itself post and so change the
        // queue.
        const std::function<void()> call = std::move(queue.calls.front());
        queue.calls.pop_front();
        call();
    }
    queue.running = false;
}
