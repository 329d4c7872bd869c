/*
 * Presents a byte list to a screen reader as a table that counts bytes only, so its row 0 and
 * column 0 are the list's row 1 and column 1. The list reports a byte through TellByte, which
 * looks up the table and the byte's cell and sends the event, while the header texts come from the
 * list's label row and column.
 */
#include "ui/framework/lists/CListBinaryAccessible.h"

#include "ui/framework/lists/CListBinary.h"
#include "ui/framework/reader/TellReader.h"

// The offset labels are the list's first row and column.
CListBinaryAccessible::CListBinaryAccessible(CListBinary* list) : CListTableAccessible(list, 1) {}

QAccessibleInterface* CListBinaryAccessible::Factory(const QString&, QObject* object) {
    auto* list = qobject_cast<CListBinary*>(object);
    return list == nullptr ? nullptr : new CListBinaryAccessible(list);
}

// Index 36 is table row 2, column 4. A negative index means no cursor, and nothing is told.
void CListBinaryAccessible::TellByte(CListBinary* list, int index, QAccessible::Event kind) {
    if (index < 0 || !IsReaderListening()) return;
    auto* table = dynamic_cast<CListBinaryAccessible*>(QAccessible::queryAccessibleInterface(list));
    if (table == nullptr) return;
    QAccessibleInterface* cell = table->cellAt(index / CListBinary::kBytesPerRow, index % CListBinary::kBytesPerRow);
    if (cell == nullptr) return;
    QAccessibleEvent event(cell, kind);
    TellReader(event);
}

CListBinary* CListBinaryAccessible::Bytes() const {
    return static_cast<CListBinary*>(List());
}

QString CListBinaryAccessible::columnDescription(int column) const {
    return Bytes()->GetCellText(0, column + 1);
}

QString CListBinaryAccessible::rowDescription(int row) const {
    return Bytes()->GetCellText(row + 1, 0);
}
