#pragma once

#include <QObject>
#include <functional>
#include <map>

class QTimer;

// The dialogs' timers, keyed by id, where the id is the period in milliseconds. Setting an id
// again restarts it; every expiry calls the handler with the id. UI thread only, except
// RequestKill, which a worker thread uses to have a timer stopped on the UI thread.
class CTimerTable {
public:
    explicit CTimerTable(std::function<void(int)> onTimer);
    ~CTimerTable();
    CTimerTable(const CTimerTable&) = delete;
    CTimerTable& operator=(const CTimerTable&) = delete;

    void Set(int id);
    void Kill(int id);
    void KillAll();
    bool IsRunning(int id) const;
    // The period of a running timer, -1 for an id not in the table.
    int PeriodOf(int id) const;
    int Count() const;
    // The path every expiry takes: the handler runs only for an id in the table. Tests call it
    // instead of waiting for the clock.
    void Fire(int id);
    // Any thread: the timer is killed on the UI thread once it handles its events.
    void RequestKill(int id);
    // While paused, timers set are in the table but the clock fires none of them: tests then
    // fire every tick themselves. Process-wide.
    static void PauseClock(bool paused);

private:
    std::function<void(int)> m_onTimer;
    // Lives on the UI thread; the timers are its children and the queued requests its events.
    QObject m_context;
    std::map<int, QTimer*> m_timers;
};
