#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// Test steps that run while the program's own modal loops run. Each step waits until its
// condition holds (looked at every 10 ms on the UI thread, from whatever event loop is running)
// and then runs its action once, from an event of its own, so that an action may open a modal
// loop while the following steps go on being looked at. While an action waits for the events
// its own clicks and keys cause (the kit's choice and typing helpers do), the following steps
// wait too: they are looked at again once the action has returned or a modal window it opened
// (a dialog or a message box the program runs) has become the active one.
class CUiScript : public QObject {
public:
    CUiScript();

    CUiScript& When(std::string name, std::function<bool()> condition, std::function<void()> action);
    bool Done() const { return m_steps.empty(); }
    // The name of the step waited for, empty when done.
    std::string Waiting() const { return m_steps.empty() ? std::string() : m_steps.front().name; }

private:
    struct Step {
        std::string name;
        std::function<bool()> condition;
        std::function<void()> action;
    };

    void Look();
    void Run(const std::function<void()>& action);

    QTimer m_timer;
    std::deque<Step> m_steps;
    // For each action under way, innermost last: the modal window that was active when it began.
    std::vector<QPointer<QWidget>> m_modalsAtStart;
};
