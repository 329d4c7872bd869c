#pragma once

#include <QAccessible>
#include <QPointer>

class CListAccessible;
class CListCtrl_Base;

// One cell of a list for a screen reader, or the heading of its column (row -1): its text, its
// states shown only by colour as its description, focused while the keys are on it, selected
// with its row, expanded or collapsed with a group row. Valid only while its list has the row and
// column.
class CListCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CListCellAccessible(CListCtrl_Base* list, int row, int column);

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
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_nColumn; }
    int rowIndex() const override { return m_nRow; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    CListAccessible* Table() const;
    bool IsHeading() const { return m_nRow < 0; }

    QPointer<CListCtrl_Base> m_pList;
    int m_nRow;
    int m_nColumn;
};
