#pragma once

#include <QObject>
#include <deque>
#include <functional>

class CTmplDlg;

// Runs one scripted action each time a progress dialog opens, once its modal run is under way
// (the action usually fires its timers); a run nobody scripted fails the test and is cancelled,
// so a test never hangs.
class ProgressScript : public QObject {
public:
    // tickTimer: the dialog's timer that checks whether it is done.
    ProgressScript(CTmplDlg& dialog, int tickTimer);
    ~ProgressScript() override;

    ProgressScript& Then(std::function<void()> action);
    // Fires the dialog's tick, which ends the run once everything expected has arrived.
    ProgressScript& Tick();
    int Runs() const { return m_nRuns; }
    size_t Pending() const { return m_actions.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CTmplDlg& m_dialog;
    int m_nTickTimer;
    std::deque<std::function<void()>> m_actions;
    int m_nRuns = 0;
};
