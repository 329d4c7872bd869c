/*
 * Filters the whole application's events for the dialog window's Show and takes one action from
 * the queue for each. Then and Tick fill that queue in running order, so the script must be
 * written before the dialog runs.
 */
#include "ui/kit/ProgressScript.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "ui/framework/CTmplDlg.h"

ProgressScript::ProgressScript(CTmplDlg& dialog, int tickTimer) : m_dialog(dialog), m_nTickTimer(tickTimer) {
    QApplication::instance()->installEventFilter(this);
}

ProgressScript::~ProgressScript() { QApplication::instance()->removeEventFilter(this); }

ProgressScript& ProgressScript::Then(std::function<void()> action) {
    m_actions.push_back(std::move(action));
    return *this;
}

ProgressScript& ProgressScript::Tick() {
    return Then([this] { m_dialog.Timers().Fire(m_nTickTimer); });
}

bool ProgressScript::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !m_dialog.HasWindow() || watched != m_dialog.Window()) return false;
    ++m_nRuns;
    std::function<void()> action;
    if (m_actions.empty()) {
        ADD_FAILURE() << "progress dialog run " << m_nRuns << " was not scripted";
        action = [this] { m_dialog.EndDialog(2); };
    } else {
        action = std::move(m_actions.front());
        m_actions.pop_front();
    }
    // Queued, because at the Show event the modal loop is not yet running. With the window as
    // context, the action is dropped if the window is destroyed first.
    QTimer::singleShot(0, m_dialog.Window(), std::move(action));
    return false;
}
