/*
 * Answers a screen reader's questions about one byte or offset label from the list's state at the
 * time of each call. The object keeps only a guarded pointer to the list and its place in the
 * table, where -1 marks a header; adding one gives the list's own row and column. The other
 * answers depend on isValid or on the table looked up through the list, as a reader may still hold
 * a cell after its list is gone.
 */
#include "ui/framework/lists/CListBinaryCellAccessible.h"

#include <vector>

#include "ui/framework/lists/CListBinary.h"
#include "ui/framework/lists/CListBinaryAccessible.h"
#include "ui/framework/lists/CListRowReader.h"

CListBinaryCellAccessible::CListBinaryCellAccessible(CListBinary* list, int row, int column)
    : m_pList(list), m_nRow(row), m_nColumn(column) {}

void* CListBinaryCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast comes first because the table cell interface is the second base: its address
    // differs from this, and the void pointer returned could not be adjusted later.
    return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
}

bool CListBinaryCellAccessible::isValid() const {
    // The QPointer turns null when the list is destroyed; a cell also stops being valid when its
    // row is removed.
    return m_pList != nullptr && ListRow() < m_pList->GetItemCount() && ListColumn() < m_pList->GetColumnCount();
}

QWindow* CListBinaryCellAccessible::window() const {
    return m_pList == nullptr ? nullptr : m_pList->window()->windowHandle();
}

CListBinaryAccessible* CListBinaryCellAccessible::Table() const {
    if (m_pList == nullptr) return nullptr;
    return dynamic_cast<CListBinaryAccessible*>(QAccessible::queryAccessibleInterface(m_pList.data()));
}

QAccessibleInterface* CListBinaryCellAccessible::parent() const {
    return Table();
}

QAccessibleInterface* CListBinaryCellAccessible::table() const {
    return Table();
}

QString CListBinaryCellAccessible::text(QAccessible::Text kind) const {
    if (!isValid() || (kind != QAccessible::Name && kind != QAccessible::Description)) return {};
    if (IsHeader()) return kind == QAccessible::Name ? m_pList->GetCellText(ListRow(), ListColumn()) : QString();
    // Reads the whole row to answer for one cell; the row may yield fewer readings than the list
    // has columns, hence the check below.
    const std::vector<ListCellReading> readings = CListRowReader::Read(*m_pList, ListRow());
    if (ListColumn() >= static_cast<int>(readings.size())) return {};
    const ListCellReading& reading = readings[ListColumn()];
    return kind == QAccessible::Name ? reading.text : reading.states;
}

QRect CListBinaryCellAccessible::rect() const {
    if (!isValid()) return {};
    const QRect cell = m_pList->GetCellRect(ListRow(), ListColumn());
    return {m_pList->viewport()->mapToGlobal(cell.topLeft()), cell.size()};
}

QAccessible::Role CListBinaryCellAccessible::role() const {
    // The row is tested first, so a cell at -1, -1 counts as a column header.
    if (m_nRow < 0) return QAccessible::ColumnHeader;
    return m_nColumn < 0 ? QAccessible::RowHeader : QAccessible::Cell;
}

QAccessible::State CListBinaryCellAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.invisible = !m_pList->isVisible();
    state.offscreen = !m_pList->GetCellRect(ListRow(), ListColumn()).intersects(m_pList->viewport()->rect());
    // Headers stop here, since the cursor cannot stand on them.
    if (IsHeader()) return state;
    state.focusable = true;
    // Both sides are in list coordinates. Without a cursor the list answers -1, -1, which no byte
    // cell matches.
    state.focused = m_pList->hasFocus() && m_pList->ReaderCurrentCell() == std::make_pair(ListRow(), ListColumn());
    return state;
}

QList<QAccessibleInterface*> CListBinaryCellAccessible::columnHeaderCells() const {
    const CListBinaryAccessible* table = Table();
    if (table == nullptr || IsHeader()) return {};
    return {table->Cell(-1, m_nColumn)};
}

QList<QAccessibleInterface*> CListBinaryCellAccessible::rowHeaderCells() const {
    const CListBinaryAccessible* table = Table();
    if (table == nullptr || IsHeader()) return {};
    return {table->Cell(m_nRow, -1)};
}
