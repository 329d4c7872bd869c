#include "app/CBandedWindow.h"

#include <QCloseEvent>
#include <QPainter>

#include "ui/framework/CDlgHaveTab.h"

CBandedWindow::CBandedWindow(QWidget* parent, CWindowEvents* events, Bands bands)
    : CDialogWindow(parent, events), m_bands(bands) {}

void CBandedWindow::paintEvent(QPaintEvent* event) {
    CDialogWindow::paintEvent(event);
    QPainter painter(this);
    const int width = rect().width() - 2 * m_bands.inset;
    painter.fillRect(m_bands.inset, m_bands.top, width, m_bands.height, CDlgHaveTab::kBandColor);
    painter.fillRect(m_bands.inset, rect().height() - m_bands.top - m_bands.height, width, m_bands.height,
                     CDlgHaveTab::kBandColor);
}

void CBandedWindow::closeEvent(QCloseEvent* event) {
    if (m_allowClose && !m_allowClose()) {
        event->ignore();
        return;
    }
    CDialogWindow::closeEvent(event);
}
