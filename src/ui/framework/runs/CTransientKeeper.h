#pragma once

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <vector>

class QDialog;
class QWindow;

// Keeps a modal run's dialog transient for a shown window, so that a window manager keeps it above
// the windows it blocks: set as it shows, and set anew whenever that window hides under it (a box
// closed while a login stands over it, a sub-window hidden as the units it showed go). It goes over
// the innermost run opened before it, whose wait it holds up (a login asked for during a
// progress). Lives as a child of the dialog. UI thread only.
class CTransientKeeper : public QObject {
public:
    // The dialogs of the runs opened before this one and still open, innermost last.
    using RunsBefore = std::function<std::vector<QDialog*>()>;
    CTransientKeeper(QDialog& dialog, RunsBefore runsBefore);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    QWindow* ShownFront() const;

    QDialog& m_dialog;
    RunsBefore m_runsBefore;
    QMetaObject::Connection m_frontHides;
};
