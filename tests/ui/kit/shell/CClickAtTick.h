#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QMessageBox;

// Holds the user's click on an open message box until a timer of the program ticks, and clicks
// as that tick arrives, before its handler runs: what a loaded machine does when the click and
// a tick that fell due meanwhile are handled in the same pass of the event loop. The click is
// made at the first tick of the timer with the given period for which ready() holds.
class CClickAtTick : public QObject {
public:
    CClickAtTick(QMessageBox& box, int result, int timerPeriod, std::function<bool()> ready);
    ~CClickAtTick() override;
    CClickAtTick(const CClickAtTick&) = delete;
    CClickAtTick& operator=(const CClickAtTick&) = delete;

    bool Clicked() const { return m_clicked; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QMessageBox> m_box;
    int m_result;
    int m_timerPeriod;
    std::function<bool()> m_ready;
    bool m_clicked = false;
};
