/*
 * Describes one cell, row label or column heading of a list to a screen reader, working out each
 * answer when asked. Texts and selection come from the list's table interface, so a derived table
 * decides how its cells read, while place, focus and expansion come from the list itself. Row or
 * column -1 marks a header. A negative list row means that the heading lies in the separate header
 * widget and not in the viewport, so its rectangle and state take their own path.
 */
#include "ui/framework/lists/CListCellAccessible.h"

#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/framework/lists/CListHeadr.h"
#include "ui/framework/lists/CListTableAccessible.h"

CListCellAccessible::CListCellAccessible(CListCtrl_Base* list, int labelLines, int row, int column)
    : m_pList(list), m_nLabelLines(labelLines), m_nRow(row), m_nColumn(column) {}

void* CListCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
}

bool CListCellAccessible::isValid() const {
    // A heading with a negative list row passes the row test even in a list without rows.
    return m_pList != nullptr && ListRow() < m_pList->GetItemCount() &&
           ListColumn() < m_pList->GetColumnCount();
}

QWindow* CListCellAccessible::window() const {
    return m_pList == nullptr ? nullptr : m_pList->window()->windowHandle();
}

CListTableAccessible* CListCellAccessible::Table() const {
    if (m_pList == nullptr) return nullptr;
    // Looked up on each call and not stored. It is null once the list is destroyed or where the
    // list has another kind of interface, so callers test it.
    return dynamic_cast<CListTableAccessible*>(QAccessible::queryAccessibleInterface(m_pList.data()));
}

QAccessibleInterface* CListCellAccessible::parent() const {
    return Table();
}

QAccessibleInterface* CListCellAccessible::table() const {
    return Table();
}

QString CListCellAccessible::text(QAccessible::Text kind) const {
    const CListTableAccessible* table = isValid() ? Table() : nullptr;
    if (table == nullptr) return {};
    if (IsHeader()) {
        if (kind != QAccessible::Name) return {};
        return m_nRow < 0 ? table->columnDescription(m_nColumn) : table->rowDescription(m_nRow);
    }
    switch (kind) {
        case QAccessible::Name:
            // Reading is virtual: for a CListAccessible it may give just the part of the cell the
            // keys are on.
            return table->Reading(m_nRow, m_nColumn).text;
        case QAccessible::Description:
            return table->Reading(m_nRow, m_nColumn).states;
        default:
            return {};
    }
}

QRect CListCellAccessible::rect() const {
    if (!isValid()) return {};
    // A heading has no cell rectangle in the viewport, so this comes before GetCellRect.
    if (ListRow() < 0) return HeadingRect();
    const QRect cell = m_pList->GetCellRect(ListRow(), ListColumn());
    return {m_pList->viewport()->mapToGlobal(cell.topLeft()), cell.size()};
}

// Uses m_pList unchecked, so isValid has to hold. The section's position already allows for
// sideways scrolling and is in the header's coordinates, which is why the header maps it to the
// screen.
QRect CListCellAccessible::HeadingRect() const {
    const CListHeadr* header = m_pList->Header();
    const QRect section(header->sectionViewportPosition(m_nColumn), 0, header->sectionSize(m_nColumn),
                        header->height());
    return {header->mapToGlobal(section.topLeft()), section.size()};
}

QAccessible::Role CListCellAccessible::role() const {
    if (m_nRow < 0) return QAccessible::ColumnHeader;
    return m_nColumn < 0 ? QAccessible::RowHeader : QAccessible::Cell;
}

QAccessible::State CListCellAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    if (ListRow() < 0) {
        state.invisible = m_pList->Header()->isHidden();
        return state;
    }
    state.invisible = !m_pList->isVisible();
    state.offscreen = !m_pList->GetCellRect(ListRow(), ListColumn()).intersects(m_pList->viewport()->rect());
    // A row label drawn in the list can be hidden or scrolled away, but takes no focus, selection
    // or expansion.
    if (IsHeader()) return state;
    const CListTableAccessible* table = Table();
    state.focusable = true;
    state.focused =
        m_pList->hasFocus() && m_pList->ReaderCurrentCell() == std::make_pair(ListRow(), ListColumn());
    state.selectable = table != nullptr && table->RowsSelectable();
    state.selected = isSelected();
    const CListCtrl_Base::RowExpansion expansion = m_pList->ReaderRowExpansion(ListRow());
    // With None all three flags stay false; a collapsed row is both expandable and collapsed.
    state.expandable = expansion != CListCtrl_Base::RowExpansion::None;
    state.expanded = expansion == CListCtrl_Base::RowExpansion::Expanded;
    state.collapsed = expansion == CListCtrl_Base::RowExpansion::Collapsed;
    return state;
}

// Selection goes by row, so the cells of a selected row all answer true and headers answer false.
bool CListCellAccessible::isSelected() const {
    const CListTableAccessible* table = IsHeader() ? nullptr : Table();
    return table != nullptr && table->isRowSelected(m_nRow);
}

QList<QAccessibleInterface*> CListCellAccessible::columnHeaderCells() const {
    const CListTableAccessible* table = IsHeader() ? nullptr : Table();
    // A header has no headers of its own, and without a table there is no cell to hand out.
    if (table == nullptr) return {};
    return {table->Cell(-1, m_nColumn)};
}

// A list that draws its rows' labels has them as row headers; a list whose column names its rows
// has that column's cell as the header of the row's other cells.
QList<QAccessibleInterface*> CListCellAccessible::rowHeaderCells() const {
    const CListTableAccessible* table = IsHeader() || m_pList == nullptr ? nullptr : Table();
    if (table == nullptr) return {};
    if (m_nLabelLines > 0) return {table->Cell(m_nRow, -1)};
    const int naming = m_pList->ReaderRowHeaderColumn();
    // The naming cell gets no header, as it would be its own. With column 0 naming the rows, the
    // cell at row 4, column 2 gets the one at row 4, column 0. A negative column, or one past the
    // table's last, gives none.
    if (naming < 0 || naming == m_nColumn || naming >= table->columnCount()) return {};
    return {table->Cell(m_nRow, naming)};
}
