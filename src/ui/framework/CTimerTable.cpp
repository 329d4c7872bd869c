/*
 * Keeps one QTimer per id and passes each expiry through Fire to the single handler. Kill takes
 * the entry out of the map at once but leaves deleting the QTimer to the event loop, or to
 * m_context, its parent.
 */
#include "ui/framework/CTimerTable.h"

#include <QTimer>
#include <atomic>
#include <utility>

#include "ui/framework/runs/CTickScope.h"

namespace {

std::atomic<bool> g_clockPaused{false};

}  // namespace

CTimerTable::CTimerTable(std::function<void(int)> onTimer) : m_onTimer(std::move(onTimer)) {}

CTimerTable::~CTimerTable() { KillAll(); }

void CTimerTable::Set(int id) {
    auto found = m_timers.find(id);
    if (found == m_timers.end()) {
        auto* timer = new QTimer(&m_context);
        QObject::connect(timer, &QTimer::timeout, &m_context, [this, id] { Fire(id); });
        found = m_timers.emplace(id, timer).first;
    }
    found->second->setInterval(id);
    // Starting a running QTimer begins its period anew. The pause is looked at only here, so
    // timers already started keep firing.
    if (!g_clockPaused.load()) found->second->start();
}

void CTimerTable::PauseClock(bool paused) { g_clockPaused.store(paused); }

void CTimerTable::Kill(int id) {
    auto found = m_timers.find(id);
    if (found == m_timers.end()) return;
    found->second->stop();
    // The handler may be killing the timer that is calling it.
    found->second->deleteLater();
    m_timers.erase(found);
}

void CTimerTable::KillAll() {
    while (!m_timers.empty()) Kill(m_timers.begin()->first);
}

bool CTimerTable::IsRunning(int id) const { return m_timers.count(id) != 0; }

int CTimerTable::PeriodOf(int id) const {
    const auto found = m_timers.find(id);
    return found == m_timers.end() ? -1 : found->second->interval();
}

int CTimerTable::Count() const { return static_cast<int>(m_timers.size()); }

void CTimerTable::Fire(int id) {
    // An expiry for an id killed meanwhile ends here.
    if (!IsRunning(id)) return;
    const CTickScope tick;
    m_onTimer(id);
}

void CTimerTable::RequestKill(int id) {
    // The queued call runs in m_context's thread; Kill ignores an id that has gone by then.
    QMetaObject::invokeMethod(&m_context, [this, id] { Kill(id); }, Qt::QueuedConnection);
}
