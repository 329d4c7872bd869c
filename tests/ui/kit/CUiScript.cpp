/*
 * Polls the front step from a timer, takes it off the queue once its condition holds and runs its
 * action from a separate event.
 */
#include "ui/kit/CUiScript.h"

#include <QApplication>

CUiScript::CUiScript() {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Look(); });
}

CUiScript& CUiScript::When(std::string name, std::function<bool()> condition, std::function<void()> action) {
    m_steps.push_back({std::move(name), std::move(condition), std::move(action)});
    m_timer.start();
    return *this;
}

void CUiScript::Look() {
    // With no modal window at the action's start, null equals null here until a dialog opens.
    if (!m_modalsAtStart.empty() && QApplication::activeModalWidget() == m_modalsAtStart.back()) return;
    if (m_steps.empty() || !m_steps.front().condition()) return;
    std::function<void()> action = std::move(m_steps.front().action);
    m_steps.pop_front();
    // With nothing left to wait for, the script adds no wake-ups to the run it drives.
    if (m_steps.empty()) m_timer.stop();
    // Look must return first: Qt does not fire a timer again while its timeout is still being
    // handled.
    QTimer::singleShot(0, this, [this, action = std::move(action)] { Run(action); });
}

void CUiScript::Run(const std::function<void()>& action) {
    m_modalsAtStart.emplace_back(QApplication::activeModalWidget());
    action();
    m_modalsAtStart.pop_back();
}
