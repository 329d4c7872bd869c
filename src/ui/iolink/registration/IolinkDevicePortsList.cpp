/*
 * Draws the port rows itself, with colours taken from the selected row and the row under the
 * mouse. SetSelectedRow and MouseMoved change those two fields and ask for a redraw only on a real
 * change; DrawItem reads them.
 */
#include "ui/iolink/registration/IolinkDevicePortsList.h"

#include <QPainter>

IolinkDevicePortsList::IolinkDevicePortsList(QWidget* parent) : CListCtrl_Base(parent) {
    SetOwnerDraw(true);
}

void IolinkDevicePortsList::SetSelectedRow(uint8_t row) {
    if (row == m_bySelectedRow) return;
    m_bySelectedRow = row;
    viewport()->update();
}

void IolinkDevicePortsList::DrawItem(const ListDrawItem& item) {
    QPainter& painter = *item.pDC;
    const bool selected = item.itemID == m_bySelectedRow;
    for (int column = 0; column < GetColumnCount(); ++column) {
        const QRect cell = GetCellRect(item.itemID, column);
        // Selection wins over hover, so the white text keeps its dark fill.
        if (selected)
            painter.fillRect(cell, kSelectedFill);
        else if (item.itemID == m_nHotRow)
            painter.fillRect(cell, kHotFill);
        painter.setPen(selected ? Qt::white : Qt::black);
        DrawCellText(painter, cell, Qt::AlignCenter, GetItemText(item.itemID, column));
    }
}

void IolinkDevicePortsList::MouseMoved(Qt::MouseButtons, const QPoint& point) {
    const int row = HitTest(point);
    if (row == m_nHotRow) return;
    m_nHotRow = row;
    // Paints at once, whereas update() in SetSelectedRow waits for the event loop.
    viewport()->repaint();
}
