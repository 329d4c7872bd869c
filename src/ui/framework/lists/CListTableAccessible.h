#pragma once

#include <QAccessibleWidget>
#include <map>
#include <utility>

#include "ui/framework/lists/ListCellReading.h"

class CListCtrl_Base;

// What every list is for a screen reader: a table named after the label, group or page it stands
// under, whose children are its column headers, then row by row its row header (where it has
// one) and its cells, each made once as a CListCellAccessible. Every child is answered only while
// the list has its row and column: a reader that counted the children before the rows shrank
// gets nothing for those that went, never a pointer read past a list. The cell the list's keys
// are on is the focused child while the list has the focus.
// A list whose headers are the headings above it has no row headers; a list that draws its
// headers itself as its first row and column (labelLines 1) has these as the column and row
// headers, not as cells, and its cells start at its second row and column.
// Rows are chosen only where a subclass says so (RowsSelectable, SelectedRow).
class CListTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    ~CListTableAccessible() override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;
    int childCount() const override { return CellChildCount(); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface*> selectedCells() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return row >= 0 && row == SelectedRow(); }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Qt hands back each change a table tells, in the middle of the telling: what a table compares
    // to tell changes is kept by whoever tells them, never dropped here.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // Whether a row of the list can be chosen, and which is (-1 for none).
    virtual bool RowsSelectable() const { return false; }
    virtual int SelectedRow() const { return -1; }
    // The cell (row, column) as it is drawn now, its row in view or not.
    virtual ListCellReading Reading(int row, int column) const;
    // The cell (row, column), the column's header (row -1) or the row's header (column -1), made
    // once and kept by Qt's cache until the rows from its own on move (ForgetCellsFrom).
    QAccessibleInterface* Cell(int row, int column) const;
    // Tells a reader the name and description of every cell and header handed out may be new.
    void TellCellsRenamed() const;

protected:
    // labelLines: how many of the list's first rows and columns it draws as headers (0 or 1).
    CListTableAccessible(CListCtrl_Base* list, int labelLines);

    CListCtrl_Base* List() const;
    // The headers and cells, without any other child a subclass adds after them.
    int CellChildCount() const;
    // A reader keeps the name of each cell object it has read: when rows move, the cells and row
    // headers from firstRow on become new objects rather than old ones standing for other rows.
    void ForgetCellsFrom(int firstRow);

private:
    // Columns a row of children has: the cells and the row's header.
    int ChildGridWidth() const { return columnCount() + m_nLabelLines; }

    const int m_nLabelLines;
    mutable std::map<std::pair<int, int>, QAccessible::Id> m_cellIds;
};
