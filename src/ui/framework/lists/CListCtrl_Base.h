#pragma once

#include <QAbstractScrollArea>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "ui/framework/ListColumnDef.h"
#include "ui/framework/lists/ListDrawItem.h"

class CListHeadr;

// The base of every report list: the list font, the light-green owner-drawn header, columns whose
// widths are fractions of the client width, a fixed row height, grid lines, and the texts a list
// control keeps per row and column (lists that are not owner-drawn show them as a report list
// does). Only the visible rows are painted, each through DrawItem with the row's bounds; row and
// cell rectangles come from the header sections, the row height and the scroll position, so hit
// tests and in-place editors (children of the viewport) use the same rectangles as the painter.
// Clicks, double clicks, right clicks, scroll starts and keys are reported as signals to the
// page and through virtual hooks to subclasses; the mouse is tracked without a button pressed.
// The keyboard reaches every list: Tab stops on it; Up, Down, Home, End, Page Up and Page Down
// move the current row and keep the column the keys are in, Left and Right move between the value
// cells of a row, in reading order, and between the columns, past the first or last value cell
// to the column beside it. Where a row's cells lie on several lines (the points of a unit), Up
// and Down on them move between those lines first, Page Up and Page Down go to its first or last
// line when no other row is left, and Home and End go to the first and last cell of the list;
// Enter and F2 act on the current cell as a left click on it does, so a list that edits on a
// click edits from the keyboard; the current cell is framed while the list has the focus. Escape
// in an in-place text field (a child of the viewport) that the page leaves to the list restores
// the field's opening text and gives the focus back to the list, which ends the edit.
class CListCtrl_Base : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr QColor kGridColour{240, 240, 240};

    explicit CListCtrl_Base(QWidget* parent = nullptr);
    ~CListCtrl_Base() override;

    // The list font on the list and its header.
    void InitStyle();
    // Appends count columns from the table: heading, width = client width x fraction (truncated).
    void SetupColumns(const ListColumnDef* table, int count);
    // Headings of the existing columns from the table (language change); false when every
    // heading was already the table's, which changes nothing.
    bool SetColumnTitles(const ListColumnDef* table);
    // Widths from the kept fractions (resize), each at least its column's minimum. A column whose
    // drawn text was cut then takes the width the list leaves unused and what other columns hold
    // beyond their own texts, shared by how much each cut column lacks; the list never grows
    // wider than its client area for it, so a text too long for the whole list stays cut.
    void FitColumnWidths();
    // Widens the list's window by what the list lacks to show every heading and the widest text
    // of each column whole, rows out of view included, up to the width of the window's screen.
    // A window wide enough is left as it is.
    void WidenWindowForWholeTexts();
    // A column never fitted narrower than this; a list too narrow for it scrolls sideways.
    void SetColumnMinWidth(int column, int width);
    int GetColumnMinWidth(int column) const;
    int GetColumnCount() const;
    // Removes every column with its width fraction; the rows stay, without texts.
    void DeleteAllColumns();
    // Inserts rows of " " at row 0 while there are fewer than n rows, deletes row 0 while more.
    void SetItemCountTo(int n);
    void SetRowHeight(int height);
    int RowHeight() const { return m_nRowHeight; }

    // The list control's own texts.
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    int InsertItem(int index, const QString& text);
    bool DeleteItem(int index);
    bool SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    int InsertColumn(int index, const QString& heading, int width);
    QString GetColumnHeading(int column) const;
    // The title a reader hears for a column whose heading shows something else, such as a hint.
    // An empty title leaves the heading as the title.
    void SetColumnReaderTitle(int column, const QString& title);
    QString ReaderColumnHeading(int column) const;
    void SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    int ClientWidth() const;

    // Geometry in viewport coordinates. A row's bounds span every column; a cell's label
    // rectangle is its column's share of them. Rows outside the list give an empty rectangle.
    QRect GetItemRect(int row) const;
    QRect GetCellRect(int row, int column) const;
    // The row under the point, -1 when none; the column too, -1 when none.
    int HitTest(const QPoint& point, int* column = nullptr) const;
    int GetTopIndex() const;
    int GetCountPerPage() const;
    void EnsureVisible(int row, bool partialOk);
    CListHeadr* Header() const { return m_pHeader; }
    // For lists whose first row labels the columns.
    void HideHeader();
    // Owner-drawn lists paint their rows in DrawItem; the others show their item texts as a
    // report list does.
    void SetOwnerDraw(bool ownerDraw) { m_bOwnerDraw = ownerDraw; }

    // The whole text of a cell whose text is drawn cut with an ellipsis, shown as the cell's
    // tooltip; empty when the cell shows its whole text.
    virtual QString CellToolTip(int row, int column) const;
    // The cells a user reads a value in or clicks, as last drawn (viewport coordinates).
    virtual std::vector<QRect> ValueCells() const { return {}; }
    // The row the keys act on, -1 when none; set by the keys and by a click on a row.
    int CurrentRow() const { return m_nCurrentRow; }
    // The cell the keys are on, where Enter and F2 act: the row's current value cell, else its
    // cell of the column the keys are in; empty without a current row.
    QRect CurrentCellRect() const;
    // The column of the current cell, -1 without a current row.
    int CurrentColumn() const;

    // Paints the row, in view or not, for a screen reader (CListRowReader): texts whole, nothing
    // measured or kept for hit tests.
    void DrawRowForReader(QPainter& painter, int row);
    bool IsDrawingForReader() const { return m_bDrawingForReader; }
    // Mark: the round mark of a forced point, whatever its colour.
    enum class ColourUse { Fill, Frame, Text, Mark };
    // The state a colour the list fills, frames or writes a cell with shows, in words of the
    // window's language; empty for a colour that only decorates.
    virtual QString StateWordOf(const QColor& colour, ColourUse use) const;
    // The same in a row (a list row): what the colour shows in any row, unless the list's rows
    // tell apart states it draws alike.
    virtual QString StateWordInRow(int, const QColor& colour, ColourUse use) const { return StateWordOf(colour, use); }
    // The cell the keys are on (row, column), -1 and -1 for none.
    virtual std::pair<int, int> ReaderCurrentCell() const;
    // The part of the current cell the keys are on (one point or channel among a unit's), in
    // viewport coordinates; empty where the keys are on a whole cell.
    QRect ReaderCurrentPart() const;
    // Where the list draws the label of that part beside it (an analog channel's number), read
    // before the part; empty for a part without a label of its own.
    virtual QRect ReaderPartLabel(const QRect&) const { return {}; }
    // The name of the group of points a point drawn at the place (viewport coordinates) in the
    // row belongs to, where the point's cell holds points of several groups; empty where it holds
    // one.
    virtual QString ReaderGroupAt(int, const QPointF&) const { return {}; }
    // Whether the row opens and closes the rows under it (a group), and whether they are shown.
    enum class RowExpansion { None, Expanded, Collapsed };
    virtual RowExpansion ReaderRowExpansion(int) const { return RowExpansion::None; }
    // How many rows the group on the row opens.
    virtual int ReaderGroupSize(int) const { return 0; }
    // The column whose cell names its row (a setting's or parameter's name), which a reader says
    // with the row's other cells; -1 where no column names the rows.
    virtual int ReaderRowHeaderColumn() const { return -1; }
    // The row shown as chosen: the current cell's, unless the list marks another.
    virtual int ReaderSelectedRow() const { return ReaderCurrentCell().first; }
    // The name a screen reader speaks for a list whose place names it wrongly (no label of its
    // own above it), in the window's language; empty to name it by its place.
    virtual QString ReaderName() const { return m_readerName; }
    // Names the list for a reader where no label on screen does; told of no change itself: a
    // language change tells every name read anew.
    void SetReaderName(const QString& name) { m_readerName = name; }

    // Hides an in-place editor (a child of the viewport) as its edit ends. Where it held the
    // focus the list takes it back, so that the keys go on in the list and not in the next
    // control of the window.
    void CloseEditor(QWidget* editor);
    // Ends the edit of every open in-place editor without its commit: editDiscarded goes out
    // first, so that the page forgets the edit before the editors' hiding brings their close-up
    // or lost focus; then each editor (a drop-down with its pop-up) closes. The list does it
    // itself when it is hidden with its window.
    void DiscardEditors();

    // Draws the text in the rectangle; a text too wide for it ends with an ellipsis. The width the
    // text needs is kept for its column, and a column that needs more than it has is fitted again
    // once the paint is over.
    void DrawCellText(QPainter& painter, const QRect& rect, int flags, const QString& text);

signals:
    void itemClicked(int row, int column, const QPoint& point);
    void itemDoubleClicked(int row, int column, const QPoint& point);
    void itemRightClicked(int row, int column, const QPoint& point);
    void beginScroll();
    void keyDown(int key);
    void editDiscarded();

protected:
    // Paints one row; the base draws nothing.
    virtual void DrawItem(const ListDrawItem& item);
    // The list's own view of a click (reflected notification), after the button is released.
    virtual void OnClick(int row, int column);
    // The list's own view of a key; true when handled.
    virtual bool OnKeyDown(int key);
    virtual void OnLButtonDown(Qt::MouseButtons buttons, const QPoint& point);
    virtual void OnLButtonUp(Qt::MouseButtons buttons, const QPoint& point);
    virtual void MouseMoved(Qt::MouseButtons buttons, const QPoint& point);
    // The width the widest text of the column takes as the list draws it, rows out of view
    // included; 0 where only drawn texts are known.
    virtual int WidestTextWidth(int column) const;

    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    void UpdateScrollBars();

private:
    QString m_readerName;
    void LayoutHeader();
    // Keeps the width a text drawn in the rectangle needs in the rectangle's column, with the room
    // the column keeps beside the rectangle; a rectangle over several columns is not kept.
    void KeepTextNeed(const QRect& rect, int textWidth);
    void DrawGrid(QPainter& painter, int firstRow, int lastRow);
    void DrawItemTexts(const ListDrawItem& item);
    // The width the column's heading needs in its section; 0 while the header is hidden.
    int HeadingWidth(int column) const;
    // The rectangle the text of an item cell is drawn in.
    QRect ItemTextRect(int row, int column) const;
    // True when the key moved the current row or cell.
    bool MoveCurrent(int key);
    // Left (step -1) or Right: to the next value cell of the row in reading order, else to the
    // next column; onto a column of value cells, to its first cell going right, its last going
    // left.
    void MoveSideways(int step);
    // The column a value cell lies in.
    int ColumnOf(const QRect& cell) const;
    // Whether the keys are on one of the row's value cells (the row's cells as RowValueCells
    // gives them), not on another column of the row: until the keys choose a column, and while
    // the column they are in holds some of the cells.
    bool KeysOnValueCells(const std::vector<QRect>& cells) const;
    // Fixes the column the keys are in as that of the current cell, before they move to another row.
    void KeepCurrentColumn();
    // To the current row's cell on the next line up (direction < 0) or down, nearest sideways;
    // false when the row has no line there.
    bool MoveToLine(int direction);
    // The current cell among a row's cells, clamped to them.
    int CurrentCellIndex(int cells) const;
    void SetCurrentRow(int row);
    bool HasOpenEditor() const;
    // A left click on the current cell, as the mouse gives one.
    void ClickCurrentCell();
    // The column the keys are in, where they are not on a value cell: the first shown one until
    // they choose another, so that a reader entering a list hears what names or numbers the row
    // before its values.
    int KeysColumn() const;
    // The next column sideways (step -1 or 1) that is not hidden at zero width; -1 for none.
    int NextShownColumn(int column, int step) const;
    // Scrolls sideways so that the column is in view, as far as the list is wide enough for it.
    void ScrollToColumn(int column);
    // The row's value cells as last drawn, line by line from the top, each line left to right.
    std::vector<std::vector<QRect>> RowValueLines(int row) const;
    // The same cells in that reading order.
    std::vector<QRect> RowValueCells(int row) const;
    // An in-place editor left with Escape: its opening text back, the focus back on the list.
    void LeaveEditor(QWidget* editor);

    CListHeadr* m_pHeader;
    QStandardItemModel m_headerModel;
    std::vector<QStringList> m_items;
    std::vector<double> m_widthFractions;
    std::vector<int> m_minWidths;
    // The width the widest text drawn in each column needs; cleared with the columns' texts.
    std::vector<int> m_textNeeds;
    bool m_bTextNeedGrew = false;
    int m_nRowHeight;
    bool m_bOwnerDraw = false;
    int m_nCurrentRow = -1;
    int m_nCurrentCell = 0;
    // The column the keys are in; -1 until they choose one. In a row with value cells, while it
    // holds none of them, the keys are on that column's whole cell.
    int m_nCurrentColumn = -1;
    bool m_bDrawingForReader = false;
};
