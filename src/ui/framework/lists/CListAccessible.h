#pragma once

#include <QRect>
#include <map>
#include <utility>
#include <vector>

#include "ui/framework/lists/CListTableAccessible.h"

class CListCtrl_Base;
class QObject;
class QString;

// What a screen reader sees of a list: a table (CListTableAccessible) with the column headings as
// its headers, the rows and their cells as they are drawn (texts and the states shown only by
// colour, see CListRowReader), the current cell as focused and the chosen row as selected, and
// after them the viewport that holds an open in-place editor.
// A paint of the list tells the reader, while one listens, what changed: cells whose reading
// differs from the last paint's, the current cell, the chosen row, the number of rows.
// Where the keys move along the parts of one cell (the points of a unit), the focused cell reads
// as the part the keys are on (after the part's label, where the list draws one beside it): a move
// onto the cell is told as a change of its description and name, then as its focus; each move
// within it as the same change, and a move off it as the same change of the cell it left, which
// reads whole again.
// Rows a group opens or closes are told as rows inserted or removed, with the group row's state,
// and as a change of the description of its cells, which say whether it is open and how many
// rows it holds.
// The result of what the user started is told the same way, as the description of the cell the
// keys are on, after its own states, until the keys leave that cell or the next result comes.
class CListAccessible : public CListTableAccessible {
public:
    explicit CListAccessible(CListCtrl_Base* list);

    // For QAccessible::installFactory: this interface for every list, nothing for other objects.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);
    // After a paint of the rows first to last over the exposed rectangle; only while a reader listens.
    static void ListPainted(CListCtrl_Base* list, int first, int last, const QRect& exposed);
    // After the group on the row opened or closed, count rows after it shown or hidden (as the
    // group opened or closed); only while a reader listens.
    static void GroupToggled(CListCtrl_Base* list, int row, int count);
    // Tells the result on the cell the keys are on; false where the list does not hold the keys.
    static bool ResultShown(CListCtrl_Base* list, const QString& result);

    int childCount() const override { return CellChildCount() + 1; }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;

    QString columnDescription(int column) const override;
    // The text of the column that names the rows, where one does.
    QString rowDescription(int row) const override;

    bool RowsSelectable() const override { return true; }
    int SelectedRow() const override;
    // The focused cell reads as its part the keys are on; a group row's cells say its state, and
    // its mark cell is named a group.
    ListCellReading Reading(int row, int column) const override;

private:
    // The cell as drawn, or the part of it the keys are on.
    ListCellReading DrawnReading(int row, int column) const;
    // Whether the group on the row is open, and how many rows it holds; empty for another row.
    QString GroupWords(int row) const;
    // The result told on the cell, while the keys are on it; empty for another cell.
    QString ResultWords(int row, int column) const;
    bool TellResult(const QString& result);
    // The cell the last result was told on reads as its own again.
    void ForgetResult();
    void TellDescribed(std::pair<int, int> cell);
    void AfterPaint(int first, int last, const QRect& exposed);
    void TellChangedCells(int row, const std::vector<ListCellReading>& before,
                          const std::vector<ListCellReading>& now);
    void TellCurrentCell();
    void TellCellRenamed(std::pair<int, int> cell);
    void TellGroupToggled(int row, int count);

    // The readings of the rows in view at the last paint, to tell what the next one changed.
    std::map<int, std::vector<ListCellReading>> m_readings;
    int m_nToldRows = -1;
    int m_nToldColumns = -1;
    std::pair<int, int> m_toldCurrent{-1, -1};
    // Where in the current cell the part the keys are on lies, (-1, -1) for the whole cell.
    QPoint m_toldPartPlace{-1, -1};
    int m_nToldSelected = -1;
    // The last result told, and the cell it was told on, (-1, -1) for none.
    QString m_result;
    std::pair<int, int> m_resultCell{-1, -1};
};
