/*
 * Draws the caption and the wrapped remedy text in a row that FitRowHeight stretches to the
 * viewport's height. Call it again after the viewport changes height, as the row does not follow
 * by itself here.
 */
#include "ui/pages/ErrorDetailList.h"

#include <QPainter>

#include "ui/texts/LoadStringById.h"

namespace {

constexpr unsigned kDetailsText = 242;

}  // namespace

QString ErrorDetailList::ReaderName() const {
    QString text;
    return LoadStringById(text, kDetailsText);
}

void ErrorDetailList::FitRowHeight() {
    SetRowHeight(viewport()->height());
}

void ErrorDetailList::DrawItem(const ListDrawItem& item) {
    QPainter& painter = *item.pDC;
    painter.setPen(Qt::black);
    QRect caption = GetCellRect(item.itemID, 0);
    caption.setLeft(caption.left() - 4);
    painter.fillRect(caption, kHighlightRow);
    // Just the first row gets the caption's text, though the fill is drawn for whichever row is
    // asked.
    if (item.itemID == 0) {
        QString text;
        painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, LoadStringById(text, kDetailsText));
    }
    const QRect detail = GetCellRect(item.itemID, 1).adjusted(1, 0, -1, 0);
    painter.drawText(detail, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_strDetail);
}
