/*
 * Watches the timer events of the whole application and clicks one message box once, just ahead of
 * the handler of the tick that matches.
 */
#include "ui/kit/shell/CClickAtTick.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <utility>

#include "ui/kit/CMsgBoxAnswerer.h"

CClickAtTick::CClickAtTick(QMessageBox& box, int result, int timerPeriod, std::function<bool()> ready)
    : m_box(&box), m_result(result), m_timerPeriod(timerPeriod), m_ready(std::move(ready)) {
    qApp->installEventFilter(this);
}

CClickAtTick::~CClickAtTick() { qApp->removeEventFilter(this); }

bool CClickAtTick::eventFilter(QObject* watched, QEvent* event) {
    if (m_clicked || m_box.isNull() || event->type() != QEvent::Timer) return false;
    const auto* timer = qobject_cast<QTimer*>(watched);
    if (timer == nullptr || timer->interval() != m_timerPeriod || !m_ready()) return false;
    // Set before the click, so a timer event that arrives while the click is being handled cannot
    // click again.
    m_clicked = true;
    CMsgBoxAnswerer::Click(*m_box, m_result);
    // The tick goes on to its handler.
    return false;
}
