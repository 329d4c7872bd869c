/*
 * Paints a unit list cell by cell and follows the mouse over it. MouseMoved stores the row under
 * the mouse and asks for a repaint, and DrawItem then picks each cell's background from that row,
 * the selected row and the total row at the end.
 */
#include "ui/pages/CManifoldListCtl.h"

#include <QPainter>

#include "ui/framework/ListColumnDef.h"
#include "ui/units/UnitTextRef.h"

CManifoldListCtl::CManifoldListCtl(QWidget* parent) : CListCtrl_Base(parent) { SetOwnerDraw(true); }

void CManifoldListCtl::SetupColumns(bool create) {
    const ListColumnDef columns[] = {
        {0.045, QStringLiteral("NO.")},  {0.145, UnitTextRef::Text(230)}, {0.27, UnitTextRef::Text(231)},
        {0.115, UnitTextRef::Text(288)}, {0.115, UnitTextRef::Text(289)}, {0.11, UnitTextRef::Text(238)},
        {0.17, UnitTextRef::Text(272)},
    };
    if (create) {
        CListCtrl_Base::SetupColumns(columns, 7);
    } else {
        SetColumnTitles(columns);
    }
}

void CManifoldListCtl::DrawItem(const ListDrawItem& item) {
    QPainter& painter = *item.pDC;
    const int row = item.itemID;
    const bool selected = row == m_bySelectedRow;
    for (int column = 0; column < GetColumnCount(); ++column) {
        const QRect cell = GetCellRect(row, column);
        // The total row is tested first, so neither selection nor hover replaces its background;
        // selection in turn goes before hover.
        if (row == GetItemCount() - 1) {
            painter.fillRect(cell, kTotalRow);
        } else if (selected) {
            painter.fillRect(cell, kSelectedRow);
        } else if (row == m_byHoverRow) {
            painter.fillRect(cell, kHoverRow);
        }
        painter.setPen(selected ? Qt::white : Qt::black);
        painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, GetItemText(row, column));
    }
}

void CManifoldListCtl::MouseMoved(Qt::MouseButtons, const QPoint& point) {
    const int row = HitTest(point);
    // With 5 items, rows 0 to 3 are units and row 4 is the total. An empty list gives an upper
    // limit of -1, so no row passes.
    const bool unitRow = row >= 0 && row < GetItemCount() - 1;
    if (unitRow) {
        viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        viewport()->unsetCursor();
    }
    SetHoverRow(unitRow ? static_cast<uint8_t>(row) : kNoRow);
    viewport()->update();
}
