#pragma once

#include <QAccessible>
#include <QPointer>

class CListBinary;
class CListBinaryAccessible;

// One byte of a byte list for a screen reader, or an offset header: a column header at row -1
// (+0 ... +F), a row header at column -1 (+00, +10 ...). A byte reads as it is drawn, with the
// headers of its row and column as its offset. Valid only while its list has the row.
class CListBinaryCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CListBinaryCellAccessible(CListBinary* list, int row, int column);

    void* interface_cast(QAccessible::InterfaceType type) override;
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return m_nColumn; }
    int rowIndex() const override { return m_nRow; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    CListBinaryAccessible* Table() const;
    bool IsHeader() const { return m_nRow < 0 || m_nColumn < 0; }
    // The row and column the list draws this cell at: the offset labels are its row 0 and column 0.
    int ListRow() const { return m_nRow + 1; }
    int ListColumn() const { return m_nColumn + 1; }

    QPointer<CListBinary> m_pList;
    int m_nRow;
    int m_nColumn;
};
