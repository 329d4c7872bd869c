/*
 * Presents a list to Qt's accessibility layer as a table of cell objects. Requests by child index,
 * screen point, focus or table position are turned into a table row and column and end in Cell,
 * which makes an object on its first request and registers it with Qt. m_cellIds holds the
 * registered ids, so a cell keeps its identity until ForgetCellsFrom or the destructor removes it.
 * Table rows and columns are list rows and columns less m_nLabelLines, and -1 stands for a header.
 */
#include "ui/framework/lists/CListTableAccessible.h"

#include <limits>

#include <algorithm>
#include <vector>

#include "ui/framework/lists/CListCellAccessible.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/framework/lists/CListRowReader.h"
#include "ui/framework/lists/ListAccessibleName.h"
#include "ui/framework/reader/TellReader.h"

CListTableAccessible::CListTableAccessible(CListCtrl_Base* list, int labelLines)
    : QAccessibleWidget(list, QAccessible::Table), m_nLabelLines(labelLines) {}

CListTableAccessible::~CListTableAccessible() {
    // The cells are registered under ids of their own, so Qt's cache would keep them after the
    // table has gone.
    for (const auto& [cell, id] : m_cellIds) QAccessible::deleteAccessibleInterface(id);
}

CListCtrl_Base* CListTableAccessible::List() const {
    return static_cast<CListCtrl_Base*>(widget());
}

void* CListTableAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString CListTableAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name) {
        const QString own = List()->ReaderName();
        // An accessible name set on the widget itself wins over ReaderName, and an empty
        // ReaderName falls back to ListAccessibleName too.
        return own.isEmpty() || !List()->accessibleName().isEmpty() ? ListAccessibleName(List()) : own;
    }
    return QAccessibleWidget::text(kind);
}

int CListTableAccessible::rowCount() const {
    return std::max(0, List()->GetItemCount() - m_nLabelLines);
}

int CListTableAccessible::columnCount() const {
    return std::max(0, List()->GetColumnCount() - m_nLabelLines);
}

// The children as a grid one higher than the cells (the column headers) and, with row headers,
// one wider, whose top left corner (the list's title) is left out.
int CListTableAccessible::CellChildCount() const {
    // With 3 columns, 2 rows and row headers this is 4 * 3 - 1 = 11.
    return columnCount() == 0 ? 0 : ChildGridWidth() * (rowCount() + 1) - m_nLabelLines;
}

QAccessibleInterface* CListTableAccessible::child(int index) const {
    if (index < 0 || index >= CellChildCount()) return nullptr;
    // Adding m_nLabelLines steps over the missing corner. With 3 columns and row headers the width
    // is 4: index 0 becomes place 1, the header of column 0, and index 3 becomes place 4, the
    // header of row 0 (column -1).
    const int place = index + m_nLabelLines;
    return Cell(place / ChildGridWidth() - 1, place % ChildGridWidth() - m_nLabelLines);
}

int CListTableAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child == nullptr || child->object() != nullptr || !child->isValid()) return -1;
    const QAccessibleTableCellInterface* cell =
        const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    if (cell == nullptr || cell->table() != this) return -1;
    // The reverse of child: in the same grid the header of row 0 gives 1 * 4 - 1 = 3.
    return (cell->rowIndex() + 1) * ChildGridWidth() + cell->columnIndex();
}

QAccessibleInterface* CListTableAccessible::childAt(int x, int y) const {
    CListCtrl_Base* list = List();
    int listColumn = -1;
    const int listRow = list->HitTest(list->viewport()->mapFromGlobal(QPoint(x, y)), &listColumn);
    const int row = listRow - m_nLabelLines;
    const int column = listColumn - m_nLabelLines;
    if (listRow < 0 || listColumn < 0 || (row < 0 && column < 0)) return nullptr;
    return Cell(row, column);
}

QAccessibleInterface* CListTableAccessible::focusChild() const {
    const auto [row, column] = List()->ReaderCurrentCell();
    if (!List()->hasFocus() || row < 0 || column < 0) return nullptr;
    return cellAt(row - m_nLabelLines, column - m_nLabelLines);
}

QAccessibleInterface* CListTableAccessible::cellAt(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    return Cell(row, column);
}

void CListTableAccessible::TellCellsRenamed() const {
    for (const auto& [cell, id] : m_cellIds)
        if (QAccessibleInterface* node = QAccessible::accessibleInterface(id); node != nullptr && node->isValid())
            TellRenamed(node);
}

void CListTableAccessible::ForgetCellsFrom(int firstRow) {
    // The smallest column value starts the search before the row header, whose column is -1.
    // Column headers lie at row -1 and stay for a firstRow of 0 or more.
    auto kept = m_cellIds.lower_bound({firstRow, std::numeric_limits<int>::min()});
    while (kept != m_cellIds.end()) {
        QAccessible::deleteAccessibleInterface(kept->second);
        kept = m_cellIds.erase(kept);
    }
}

QAccessibleInterface* CListTableAccessible::Cell(int row, int column) const {
    const auto key = std::make_pair(row, column);
    if (const auto kept = m_cellIds.find(key); kept != m_cellIds.end())
        return QAccessible::accessibleInterface(kept->second);
    // The range is not checked here, so a caller must check it first or an object is kept for a
    // place the list does not have.
    auto* cell = new CListCellAccessible(List(), m_nLabelLines, row, column);
    m_cellIds[key] = QAccessible::registerAccessibleInterface(cell);
    return cell;
}

QList<QAccessibleInterface*> CListTableAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    for (const int row : selectedRows())
        for (int column = 0; column < columnCount(); ++column) cells.append(Cell(row, column));
    return cells;
}

QList<int> CListTableAccessible::selectedRows() const {
    const int row = SelectedRow();
    if (row < 0 || row >= rowCount()) return {};
    return {row};
}

ListCellReading CListTableAccessible::Reading(int row, int column) const {
    const std::vector<ListCellReading> readings = CListRowReader::Read(*List(), row + m_nLabelLines);
    const int listColumn = column + m_nLabelLines;
    return listColumn >= 0 && listColumn < static_cast<int>(readings.size()) ? readings[listColumn]
                                                                             : ListCellReading{};
}
