#pragma once

#include "ui/framework/lists/CListTableAccessible.h"

class CListBinary;
class QObject;
class QString;

// What a screen reader sees of a byte list: a table of the bytes, 16 a row, whose offset labels
// (+0 ... +F above, +00, +10 ... beside) are its column and row headers, not cells. A byte cell
// reads as it is drawn (the byte, and the states shown only by colour as its description), and
// is focused while the cursor is on it. The list tells each cursor move as the focus of the new
// cell and each byte whose text changed as a name change of its cell.
class CListBinaryAccessible : public CListTableAccessible {
public:
    explicit CListBinaryAccessible(CListBinary* list);

    // For QAccessible::installFactory: this interface for every byte list, nothing for other objects.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);
    // Tells the reader, while one listens, of the byte at index: kind is Focus or NameChanged.
    static void TellByte(CListBinary* list, int index, QAccessible::Event kind);

    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;

private:
    CListBinary* Bytes() const;
};
