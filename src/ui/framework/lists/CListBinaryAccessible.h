#pragma once

#include <QAccessibleWidget>
#include <map>
#include <utility>

class CListBinary;
class QObject;
class QString;

// What a screen reader sees of a byte list: a table of the bytes, 16 a row, whose offset labels
// (+0 ... +F above, +00, +10 ... beside) are its column and row headers, not cells. A byte cell
// reads as it is drawn (the byte, and the states shown only by colour as its description), and
// is focused while the cursor is on it. The list tells each cursor move as the focus of the new
// cell and each byte whose text changed as a name change of its cell.
class CListBinaryAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit CListBinaryAccessible(CListBinary* list);
    ~CListBinaryAccessible() override;

    // For QAccessible::installFactory: this interface for every byte list, nothing for other objects.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);
    // Tells the reader, while one listens, of the byte at index: kind is Focus or NameChanged.
    static void TellByte(CListBinary* list, int index, QAccessible::Event kind);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // The byte cell (row, column), the column's header (row -1) or the row's header (column -1),
    // made once and kept by Qt's cache while this table lives.
    QAccessibleInterface* Cell(int row, int column) const;

private:
    CListBinary* List() const;

    mutable std::map<std::pair<int, int>, QAccessible::Id> m_cellIds;
};
