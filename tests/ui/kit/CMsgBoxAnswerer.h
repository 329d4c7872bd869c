#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

class QMessageBox;
class QWidget;

// What a message box showed as it opened.
struct SeenMsgBox {
    QString caption;
    QString text;
    int icon = 0;                // QMessageBox::Icon
    std::vector<int> buttons;    // results (1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No) ascending
    int defaultButton = 0;       // result of the default button, 0 none
    QWidget* owner = nullptr;    // the window the box opened over
};

// Answers the program's message boxes as a test scripts them. Each box, as it opens, is read
// into Seen() and given the next scripted step: Answer(result) clicks that button; Then(action)
// runs the action with the box open (the action may click, open another box, or leave it
// open). A box nobody scripted fails the test and is closed at once, so a test never hangs.
class CMsgBoxAnswerer : public QObject {
public:
    using Action = std::function<void(QMessageBox&)>;

    CMsgBoxAnswerer();
    ~CMsgBoxAnswerer() override;

    CMsgBoxAnswerer& Answer(int result);
    CMsgBoxAnswerer& Then(Action action);

    const std::vector<SeenMsgBox>& Seen() const { return m_seen; }
    // Steps scripted but not used yet.
    size_t Pending() const { return m_steps.size(); }
    // Drops the steps not used: for a last box that opens on some runs only.
    void ForgetPending() { m_steps.clear(); }
    // Clicks the button of the result in the box.
    static void Click(QMessageBox& box, int result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Opened(QMessageBox& box);

    std::deque<Action> m_steps;
    std::vector<SeenMsgBox> m_seen;
};
