#include "ui/framework/lists/CListBinaryAccessible.h"

#include <algorithm>

#include "ui/framework/lists/CListBinary.h"
#include "ui/framework/lists/CListBinaryCellAccessible.h"
#include "ui/framework/lists/ListAccessibleName.h"
#include "ui/framework/lists/TellReader.h"

namespace {
// The children: the column headers, then row by row the row's header and its bytes, as a grid
// one wider and one higher than the bytes whose top left corner (the list's title) is left out.
int GridWidth(int columns) {
    return columns + 1;
}
}  // namespace

CListBinaryAccessible::CListBinaryAccessible(CListBinary* list) : QAccessibleWidget(list, QAccessible::Table) {}

CListBinaryAccessible::~CListBinaryAccessible() {
    for (const auto& [cell, id] : m_cellIds) QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* CListBinaryAccessible::Factory(const QString&, QObject* object) {
    auto* list = qobject_cast<CListBinary*>(object);
    return list == nullptr ? nullptr : new CListBinaryAccessible(list);
}

void CListBinaryAccessible::TellByte(CListBinary* list, int index, QAccessible::Event kind) {
    if (index < 0 || !IsReaderListening()) return;
    auto* table = dynamic_cast<CListBinaryAccessible*>(QAccessible::queryAccessibleInterface(list));
    if (table == nullptr) return;
    QAccessibleInterface* cell = table->cellAt(index / CListBinary::kBytesPerRow, index % CListBinary::kBytesPerRow);
    if (cell == nullptr) return;
    QAccessibleEvent event(cell, kind);
    TellReader(event);
}

CListBinary* CListBinaryAccessible::List() const {
    return static_cast<CListBinary*>(widget());
}

void* CListBinaryAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString CListBinaryAccessible::text(QAccessible::Text kind) const {
    return kind == QAccessible::Name ? ListAccessibleName(List()) : QAccessibleWidget::text(kind);
}

int CListBinaryAccessible::rowCount() const {
    return std::max(0, List()->GetItemCount() - 1);
}

int CListBinaryAccessible::columnCount() const {
    return std::max(0, List()->GetColumnCount() - 1);
}

int CListBinaryAccessible::childCount() const {
    const int columns = columnCount();
    return columns == 0 ? 0 : GridWidth(columns) * (rowCount() + 1) - 1;
}

QAccessibleInterface* CListBinaryAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    const int place = index + 1;
    const int width = GridWidth(columnCount());
    return Cell(place / width - 1, place % width - 1);
}

int CListBinaryAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child == nullptr || child->object() != nullptr || !child->isValid()) return -1;
    const QAccessibleTableCellInterface* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    if (cell == nullptr || cell->table() != this) return -1;
    return (cell->rowIndex() + 1) * GridWidth(columnCount()) + cell->columnIndex();
}

QAccessibleInterface* CListBinaryAccessible::childAt(int x, int y) const {
    CListBinary* list = List();
    int column = -1;
    const int row = list->HitTest(list->viewport()->mapFromGlobal(QPoint(x, y)), &column);
    if (row < 0 || column < 0 || (row == 0 && column == 0)) return nullptr;
    return Cell(row - 1, column - 1);
}

QAccessibleInterface* CListBinaryAccessible::focusChild() const {
    CListBinary* list = List();
    const int cursor = list->GetCurCell();
    if (!list->hasFocus() || cursor < 0) return nullptr;
    return cellAt(cursor / CListBinary::kBytesPerRow, cursor % CListBinary::kBytesPerRow);
}

QAccessibleInterface* CListBinaryAccessible::cellAt(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    return Cell(row, column);
}

QAccessibleInterface* CListBinaryAccessible::Cell(int row, int column) const {
    const auto key = std::make_pair(row, column);
    if (const auto kept = m_cellIds.find(key); kept != m_cellIds.end())
        return QAccessible::accessibleInterface(kept->second);
    auto* cell = new CListBinaryCellAccessible(List(), row, column);
    m_cellIds[key] = QAccessible::registerAccessibleInterface(cell);
    return cell;
}

QString CListBinaryAccessible::columnDescription(int column) const {
    return List()->GetCellText(0, column + 1);
}

QString CListBinaryAccessible::rowDescription(int row) const {
    return List()->GetCellText(row + 1, 0);
}
