/*
 * Fills both bands in CDlgHaveTab's band colour, across the client width less both insets.
 */
#include "ui/framework/WindowBands.h"

#include <QPainter>
#include <QRect>

#include "ui/framework/CDlgHaveTab.h"

void WindowBands::Paint(QPainter& painter, const QRect& client) const {
    const int width = client.width() - 2 * inset;
    painter.fillRect(inset, top, width, height, CDlgHaveTab::kBandColor);
    // In a client 600 high, top 50 and height 10 put this band at row 540.
    painter.fillRect(inset, client.height() - top - height, width, height, CDlgHaveTab::kBandColor);
}
