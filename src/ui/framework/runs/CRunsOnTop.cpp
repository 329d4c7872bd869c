#include "ui/framework/runs/CRunsOnTop.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>
#include <algorithm>

void CRunsOnTop::InstallOnce(OpenRuns openRuns) {
    static CRunsOnTop* installed = nullptr;
    if (installed != nullptr) return;
    installed = new CRunsOnTop(std::move(openRuns));
    QCoreApplication::instance()->installEventFilter(installed);
}

CRunsOnTop::CRunsOnTop(OpenRuns openRuns) : QObject(QCoreApplication::instance()), m_openRuns(std::move(openRuns)) {}

bool CRunsOnTop::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ZOrderChange || m_bRaiseAsked) return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (window == nullptr || !window->isWindow() || !window->isVisible()) return false;
    const std::vector<QDialog*> runs = m_openRuns();
    if (runs.empty() || std::find(runs.begin(), runs.end(), window) != runs.end()) return false;
    // After the raise under way, the innermost run last so that it ends on top.
    m_bRaiseAsked = true;
    QMetaObject::invokeMethod(this, [this] { RaiseRuns(); }, Qt::QueuedConnection);
    return false;
}

// Only the runs that block every window: one that blocks only its owners leaves the others usable
// above it (the command-trace window over the connection dialog).
void CRunsOnTop::RaiseRuns() {
    m_bRaiseAsked = false;
    for (QDialog* dialog : m_openRuns())
        if (dialog->isVisible() && dialog->windowModality() == Qt::ApplicationModal) dialog->raise();
}
