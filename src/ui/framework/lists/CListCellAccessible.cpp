#include "ui/framework/lists/CListCellAccessible.h"

#include "ui/framework/lists/CListAccessible.h"
#include "ui/framework/lists/CListCtrl_Base.h"
#include "ui/framework/lists/CListHeadr.h"

CListCellAccessible::CListCellAccessible(CListCtrl_Base* list, int row, int column)
    : m_pList(list), m_nRow(row), m_nColumn(column) {}

void* CListCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
}

bool CListCellAccessible::isValid() const {
    return m_pList != nullptr && m_nRow < m_pList->GetItemCount() && m_nColumn < m_pList->GetColumnCount();
}

QWindow* CListCellAccessible::window() const {
    return m_pList == nullptr ? nullptr : m_pList->window()->windowHandle();
}

CListAccessible* CListCellAccessible::Table() const {
    if (m_pList == nullptr) return nullptr;
    return dynamic_cast<CListAccessible*>(QAccessible::queryAccessibleInterface(m_pList.data()));
}

QAccessibleInterface* CListCellAccessible::parent() const {
    return Table();
}

QAccessibleInterface* CListCellAccessible::table() const {
    return Table();
}

QString CListCellAccessible::text(QAccessible::Text kind) const {
    if (!isValid()) return {};
    if (IsHeading()) return kind == QAccessible::Name ? m_pList->GetColumnHeading(m_nColumn) : QString();
    const CListAccessible* table = Table();
    if (table == nullptr) return {};
    switch (kind) {
        case QAccessible::Name:
            return table->Reading(m_nRow, m_nColumn).text;
        case QAccessible::Description:
            return table->Reading(m_nRow, m_nColumn).states;
        default:
            return {};
    }
}

QRect CListCellAccessible::rect() const {
    if (!isValid()) return {};
    if (IsHeading()) {
        const CListHeadr* header = m_pList->Header();
        const QRect section(header->sectionViewportPosition(m_nColumn), 0, header->sectionSize(m_nColumn),
                            header->height());
        return {header->mapToGlobal(section.topLeft()), section.size()};
    }
    const QRect cell = m_pList->GetCellRect(m_nRow, m_nColumn);
    return {m_pList->viewport()->mapToGlobal(cell.topLeft()), cell.size()};
}

QAccessible::Role CListCellAccessible::role() const {
    return IsHeading() ? QAccessible::ColumnHeader : QAccessible::Cell;
}

QAccessible::State CListCellAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const QRect shown = m_pList->viewport()->rect();
    if (IsHeading()) {
        state.invisible = m_pList->Header()->isHidden();
        return state;
    }
    state.focusable = true;
    state.selectable = true;
    state.selected = isSelected();
    state.focused = m_pList->hasFocus() && m_pList->ReaderCurrentCell() == std::make_pair(m_nRow, m_nColumn);
    state.offscreen = !m_pList->GetCellRect(m_nRow, m_nColumn).intersects(shown);
    state.invisible = !m_pList->isVisible();
    const CListCtrl_Base::RowExpansion expansion = m_pList->ReaderRowExpansion(m_nRow);
    state.expandable = expansion != CListCtrl_Base::RowExpansion::None;
    state.expanded = expansion == CListCtrl_Base::RowExpansion::Expanded;
    state.collapsed = expansion == CListCtrl_Base::RowExpansion::Collapsed;
    return state;
}

bool CListCellAccessible::isSelected() const {
    return m_pList != nullptr && !IsHeading() && m_nRow == m_pList->ReaderSelectedRow();
}

QList<QAccessibleInterface*> CListCellAccessible::columnHeaderCells() const {
    const CListAccessible* table = Table();
    if (table == nullptr || IsHeading()) return {};
    return {table->Cell(-1, m_nColumn)};
}
