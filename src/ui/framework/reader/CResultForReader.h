#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Tells a screen reader the result of what the user started, as it shows. Qt's accessibility
// bridge on Linux carries no alert, but a reader speaks a change of the focused control's
// description: the result becomes that description until the focus moves on, when the control
// gets its own back. Where a box just closed and the window has not yet been given the focus
// again, the control that gets it back carries the result and is heard with it. A list holding
// the keys carries it on the cell they are on, the object a reader hears.
class CResultForReader : public QObject {
public:
    // Told only while the keys are inside the shown result's window: false, with a log line, where
    // they are in another window, or neither the program nor that window has a control holding
    // the focus.
    static bool Tell(QWidget* shown, const QString& result);

private:
    CResultForReader();
    static CResultForReader& Instance();
    bool TellFocused(QWidget* shown, const QString& result);
    // The window a control holding the keys is in, its own pop-ups counted in.
    static QWidget* WindowOf(QWidget* control);
    void GiveBack();

    QPointer<QWidget> m_told;
    QString m_ownDescription;
};
