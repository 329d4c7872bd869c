#include "ui/kit/CUiScript.h"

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
    if (m_steps.empty() || !m_steps.front().condition()) return;
    std::function<void()> action = std::move(m_steps.front().action);
    m_steps.pop_front();
    // With nothing left to wait for, the script adds no wake-ups to the run it drives.
    if (m_steps.empty()) m_timer.stop();
    QTimer::singleShot(0, this, std::move(action));
}
