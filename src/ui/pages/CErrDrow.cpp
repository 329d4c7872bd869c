/*
 * Draws the error rows and hands out the remedy text of the selected one. SelectRow moves the
 * highlight and asks for the repaint in which DrawItem reads it. Remedy texts match rows by
 * position, so they must be added in row order.
 */
#include "ui/pages/CErrDrow.h"

#include <QPainter>

QString CErrDrow::SelectRow(int row) {
    if (m_nHighlightedRow != row) {
        // The row losing the highlight needs repainting too.
        viewport()->update(GetItemRect(m_nHighlightedRow));
        viewport()->update(GetItemRect(row));
    }
    m_nHighlightedRow = row;
    if (row < 0 || row >= static_cast<int>(m_remedyTexts.size())) return QString();
    return m_remedyTexts[static_cast<size_t>(row)];
}

void CErrDrow::DrawItem(const ListDrawItem& item) {
    QPainter& painter = *item.pDC;
    const bool highlighted = item.itemID == m_nHighlightedRow;
    for (int column = 0; column < GetColumnCount(); ++column) {
        QRect cell = GetCellRect(item.itemID, column);
        const QString text = GetItemText(item.itemID, column);
        QColor textColour = Qt::black;
        // The highlight comes before the risk colour, so a selected level 3 row is blue
        // throughout.
        if (highlighted) {
            painter.fillRect(cell, kStateBlue);
            textColour = Qt::white;
        } else if (column == 0) {
            cell.setLeft(cell.left() - 5);
            if (text == QLatin1String("3")) {
                painter.fillRect(cell, kStateRed);
                textColour = Qt::white;
            } else if (text == QLatin1String("2")) {
                painter.fillRect(cell, kLevelTwoColour);
            }
        }
        painter.setPen(textColour);
        painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
}
