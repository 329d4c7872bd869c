/*
 * Draws the report list headings itself: a coloured field, then the text from the header's model,
 * cut at 256 characters.
 */
#include "ui/framework/lists/CListHeadr.h"

#include <QPainter>

namespace {
constexpr int kMaxHeadingLength = 256;
}

CListHeadr::CListHeadr(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setStretchLastSection(false);
    setSectionResizeMode(QHeaderView::Interactive);
    // Zero lets a column be hidden by giving it no width.
    setMinimumSectionSize(0);
}

void CListHeadr::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    // A section of 100 by 30 gets a field of 96 by 27.
    painter->fillRect(rect.adjusted(1, 1, -3, -2), kBackground);
    const QString heading =
        model()->headerData(logicalIndex, Qt::Horizontal).toString().left(kMaxHeadingLength);
    painter->setPen(Qt::black);
    painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, heading);
    painter->restore();
}
