#pragma once

#include <QObject>
#include <deque>
#include <functional>

class CProgDlg;

// Runs one scripted action each time the progress dialog opens, once its modal run is under way
// (the action usually fires its timers); a run nobody scripted fails the test and is ended with
// its tick, so a test never hangs.
class ProgressScript : public QObject {
public:
    explicit ProgressScript(CProgDlg& dialog);
    ~ProgressScript() override;

    ProgressScript& Then(std::function<void()> action);
    // Ends the run with the dialog's next tick (every expected reply or step has arrived).
    ProgressScript& Tick();
    int Runs() const { return m_nRuns; }
    size_t Pending() const { return m_actions.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CProgDlg& m_dialog;
    std::deque<std::function<void()>> m_actions;
    int m_nRuns = 0;
};
