#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class CTmplDlg;
class QWidget;

// A user's step on one page, which goes on only while the page it began on is still in sight.
// Each of the kit's actions runs the program's events (and with them the soak's own tick, which
// may answer a link-end box with Retry or click Connect, and that connect destroys the pages): so
// no control is held across an action. Each is looked up again by its id from the page as it is
// now, and once the page's window has gone (or another window stands in its place) every action
// of the step does nothing and says so.
class CPageStep {
public:
    // page: the page as the program holds it now, null when it has none.
    explicit CPageStep(std::function<CTmplDlg*()> page);

    // Whether the window the step began on is still the page's, and shown.
    bool Here() const;
    // The page's control, null once the page went.
    QWidget* Control(int id) const;
    // As a user: a click on the control, text typed into it, the item of its drop-down chosen by a
    // click. False when the page went before or during the action.
    bool Click(int id);
    bool Type(int id, const QString& text);
    bool Choose(int id, int row);

private:
    std::function<CTmplDlg*()> m_page;
    QPointer<QWidget> m_window;
};
