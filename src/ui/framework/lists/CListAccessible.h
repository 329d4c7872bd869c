#pragma once

#include <QAccessibleWidget>
#include <QRect>
#include <map>
#include <utility>
#include <vector>

#include "ui/framework/lists/ListCellReading.h"

class CListCtrl_Base;
class QObject;
class QString;

// What a screen reader sees of a list: a table named after the label, group or page it stands
// under, with the column headings, the rows and their cells as they are drawn (texts and the
// states shown only by colour, see CListRowReader), the current cell as focused and the chosen
// row as selected, and after them the viewport that holds an open in-place editor. Every child
// is answered only while it exists: a reader that counted the children before the rows shrank
// gets nothing for those that went, never a pointer read past a list.
// A paint of the list tells the reader, while one listens, what changed: cells whose reading
// differs from the last paint's, the current cell, the chosen row, the number of rows.
// Where the keys move along the parts of one cell (the points of a unit), the focused cell reads
// as the part the keys are on: a move onto the cell is told as its focus, each move within it as
// a change of its name and description, and a move off it as the same change of the cell it
// left, which reads whole again.
// Rows a group opens or closes are told as rows inserted or removed, with the group row's state.
class CListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit CListAccessible(CListCtrl_Base* list);
    ~CListAccessible() override;

    // For QAccessible::installFactory: this interface for every list, nothing for other objects.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);
    // After a paint of the rows first to last over the exposed rectangle; only while a reader listens.
    static void ListPainted(CListCtrl_Base* list, int first, int last, const QRect& exposed);
    // After the group on the row opened or closed, count rows after it shown or hidden (as the
    // group opened or closed); only while a reader listens.
    static void GroupToggled(CListCtrl_Base* list, int row, int count);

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
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Qt hands back each change this table tells, in the middle of the telling: the readings it
    // compares are kept by the paint that tells, never dropped here.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // The cell as it is drawn now, its row in view or not; the focused cell as its part the keys
    // are on.
    ListCellReading Reading(int row, int column) const;
    // The column heading (row -1) or cell, made once and kept by Qt's cache while this table lives.
    QAccessibleInterface* Cell(int row, int column) const;

private:
    CListCtrl_Base* List() const;
    void AfterPaint(int first, int last, const QRect& exposed);
    void TellChangedCells(int row, const std::vector<ListCellReading>& before,
                          const std::vector<ListCellReading>& now);
    void TellCurrentCell();
    void TellRenamed(std::pair<int, int> cell);
    void TellGroupToggled(int row, int count);
    // A reader keeps the name of each cell object it has read: when rows move, the cells from
    // firstRow on become new objects rather than old ones standing for other rows.
    void ForgetCellsFrom(int firstRow);

    mutable std::map<std::pair<int, int>, QAccessible::Id> m_cellIds;
    // The readings of the rows in view at the last paint, to tell what the next one changed.
    std::map<int, std::vector<ListCellReading>> m_readings;
    int m_nToldRows = -1;
    int m_nToldColumns = -1;
    std::pair<int, int> m_toldCurrent{-1, -1};
    // Where in the current cell the part the keys are on lies, (-1, -1) for the whole cell.
    QPoint m_toldPartPlace{-1, -1};
    int m_nToldSelected = -1;
};
