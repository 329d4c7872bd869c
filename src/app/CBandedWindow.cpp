/*
 * Paints the bands after the base dialog has painted, so they lie on top, and lets a stored
 * callback veto a close.
 */
#include "app/CBandedWindow.h"

#include <QCloseEvent>
#include <QPainter>

CBandedWindow::CBandedWindow(QWidget* parent, CWindowEvents* events, WindowBands bands)
    : CDialogWindow(parent, events), m_bands(bands) {}

void CBandedWindow::paintEvent(QPaintEvent* event) {
    CDialogWindow::paintEvent(event);
    QPainter painter(this);
    m_bands.Paint(painter, rect());
}

void CBandedWindow::closeEvent(QCloseEvent* event) {
    // With no callback set, every close goes through.
    if (m_allowClose && !m_allowClose()) {
        event->ignore();
        return;
    }
    CDialogWindow::closeEvent(event);
}
