#pragma once

#include <QAccessible>
#include <QPointer>

class CListCtrl_Base;
class CListTableAccessible;

// One cell of a list's table for a screen reader, or one of its headers: a column's at row -1, a
// row's at column -1. A cell reads as its table reads it (its text, and its states shown only by
// colour as its description), focused while the keys are on it, selected with its row where rows
// are chosen, expanded or collapsed with a group row; a header reads as its table describes the
// column or row. Valid only while its list has the row and column.
class CListCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // labelLines: how many of the list's first rows and columns it draws as headers.
    CListCellAccessible(CListCtrl_Base* list, int labelLines, int row, int column);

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

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return m_nColumn; }
    int rowIndex() const override { return m_nRow; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    CListTableAccessible* Table() const;
    bool IsHeader() const { return m_nRow < 0 || m_nColumn < 0; }
    // The row and column the list draws this cell at; a column's header above the list's rows
    // (a heading) has row -1.
    int ListRow() const { return m_nRow + m_nLabelLines; }
    int ListColumn() const { return m_nColumn + m_nLabelLines; }
    QRect HeadingRect() const;

    QPointer<CListCtrl_Base> m_pList;
    int m_nLabelLines;
    int m_nRow;
    int m_nColumn;
};
