/*
 * Passes the window's paint, hover, left release and left double click on to the page, with mouse
 * positions rounded to whole pixels in this window's coordinates. The base class gets each event
 * as well, whether or not the page does.
 */
#include "ui/pages/CTabPosiWindow.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "ui/pages/CTabPosi.h"

CTabPosiWindow::CTabPosiWindow(QWidget* parent, CWindowEvents* events, CTabPosi& page)
    : CPageWindow(parent, events), m_pPage(&page) {
    setMouseTracking(true);
}

void CTabPosiWindow::paintEvent(QPaintEvent* event) {
    // The base paints first, so the page's picture lies on top of whatever it draws.
    CPageWindow::paintEvent(event);
    if (m_pPage == nullptr) return;
    QPainter painter(this);
    m_pPage->OnPaint(painter, event->region());
}

void CTabPosiWindow::mouseMoveEvent(QMouseEvent* event) {
    if (m_pPage != nullptr) m_pPage->OnMouseMove(event->position().toPoint());
    CPageWindow::mouseMoveEvent(event);
}

void CTabPosiWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (m_pPage != nullptr && event->button() == Qt::LeftButton) m_pPage->OnLButtonUp(event->position().toPoint());
    CPageWindow::mouseReleaseEvent(event);
}

void CTabPosiWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_pPage != nullptr && event->button() == Qt::LeftButton)
        m_pPage->OnLButtonDblClk(event->position().toPoint());
    CPageWindow::mouseDoubleClickEvent(event);
}
