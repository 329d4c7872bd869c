#include "ui/framework/runs/CTransientKeeper.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "comm/serial/trace/DebugTrace.h"

namespace {

// The shown window of the widget, unless it is the dialog or stands over it.
QWindow* ShownHandle(const QWidget* widget, const QDialog& dialog) {
    if (widget == nullptr || !widget->isVisible()) return nullptr;
    QWindow* handle = widget->window()->windowHandle();
    if (handle == nullptr || !handle->isVisible()) return nullptr;
    for (const QWindow* over = handle; over != nullptr; over = over->transientParent())
        if (over == dialog.windowHandle()) return nullptr;
    return handle;
}

bool IsMainKind(const QWidget& window) {
    return window.windowType() == Qt::Window || window.windowType() == Qt::Dialog;
}

}  // namespace

CTransientKeeper::CTransientKeeper(QDialog& dialog, RunsBefore runsBefore)
    : QObject(&dialog), m_dialog(dialog), m_runsBefore(std::move(runsBefore)) {
    dialog.installEventFilter(this);
}

// Shown before its platform window maps, so that the window manager reads the right one.
bool CTransientKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_dialog && event->type() == QEvent::Show) Place();
    return false;
}

void CTransientKeeper::Place() {
    QWindow* own = m_dialog.windowHandle();
    if (own == nullptr) return;
    QObject::disconnect(m_frontHides);
    QWindow* front = ShownFront();
    if (front == nullptr) {
        if (m_dialog.windowModality() == Qt::ApplicationModal)
            DebugTrace("CTransientKeeper::Place(%d) no window of the program is shown to stand over\r\n", __LINE__);
        return;
    }
    if (own->transientParent() != front) own->setTransientParent(front);
    m_frontHides = QObject::connect(front, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible && m_dialog.isVisible()) Place();
    });
}

// The innermost shown run's window; else, for a dialog that blocks every window, the window it is
// over while that is shown, else its owner's, the active or any shown window of the program. The
// transient parent of a dialog that blocks only its owners names the windows it blocks: it keeps
// its owner's.
QWindow* CTransientKeeper::ShownFront() const {
    const std::vector<QDialog*> runs = m_runsBefore();
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        if (QWindow* shown = ShownHandle(*run, m_dialog)) return shown;
    if (m_dialog.windowModality() != Qt::ApplicationModal) return nullptr;
    if (QWindow* current = m_dialog.windowHandle()->transientParent(); current != nullptr && current->isVisible())
        return current;
    if (QWindow* owner = ShownHandle(m_dialog.parentWidget(), m_dialog)) return owner;
    if (QWindow* active = ShownHandle(QApplication::activeWindow(), m_dialog)) return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (QWindow* shown = IsMainKind(*window) ? ShownHandle(window, m_dialog) : nullptr) return shown;
    return nullptr;
}
