#pragma once

#include <QColor>
#include <QPolygon>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "ui/framework/lists/COwnerDrw_List.h"
#include "ui/framework/lists/CSetListRowAttr.h"

// The settings list: its own table of cell texts (data rows x columns), of which only the rows
// that are group headers or shown appear (the row map holds their data rows in order); a click
// on a group header opens or closes its group; the row under the mouse is filled light blue; the
// last column turns amber where it differs from the column before it (the edited against the
// device value), and a closed group with such a row turns amber as a whole. Column 0 holds a
// row's item number from 1 and column 1 its element number.
class CSetList : public COwnerDrw_List {
    Q_OBJECT
public:
    static constexpr QColor kAmber{246, 170, 0};
    static constexpr QColor kHoverMark{255, 241, 0};
    // A cell holds at most this many characters including the terminator.
    static constexpr int kCellCapacity = 128;
    // The current and the set value follow a setting's name.
    static constexpr int kValueColumnsAfterName = 2;

    explicit CSetList(QWidget* parent = nullptr);
    ~CSetList() override;

    virtual void SetRowAttr(uint32_t word, int dataRow);
    virtual void InitTable(int rowCount);
    virtual bool OnRowClick(int listRow, int* element, int* itemIndex);
    virtual bool GetRowNumbers(int listRow, int* element, int* itemIndex);
    virtual void DrawValueCellBack(const ListDrawItem& item, int column);
    virtual void RebuildRowMap();
    virtual void OnMouseMove(Qt::MouseButtons buttons, int x, int y);
    virtual bool IsCellUnchanged(int listRow, int column);
    virtual bool IsGroupUnchanged(int listRow, int column);
    virtual void ClearTable();

    // True when the cell took the text, which redraws its row; false without a table, outside
    // it, for a text of kCellCapacity characters or more, or when the cell already holds the text.
    bool SetCellText(int dataRow, int column, const QString& text);
    // The text of a visible row's cell; empty for a row or column outside the shown rows.
    QString GetCellText(int listRow, int column) const;
    int GetElementCount() const;
    void SetIoddLayout() { m_bParamList = true; }
    bool IsIoddLayout() const { return m_bParamList; }
    int RowCount() const { return m_nRows; }
    int ColumnCount() const { return m_nColumns; }
    int HoverRow() const { return m_nHoverRow; }
    int DataRowOf(int listRow) const;
    // The page's rule for rows whose two value cells are drawn as a mask (their texts still
    // compare, so a changed value stays marked).
    void SetMaskedRowQuery(std::function<bool(int listRow)> query) { m_isMaskedRow = std::move(query); }
    // The text a visible row's cell is drawn with: its text, or the mask.
    QString GetDrawnText(int listRow, int column) const;
    QString CellToolTip(int row, int column) const override;
    // Amber: changed and not sent. The light blue under the mouse tells nothing.
    QString StateWordOf(const QColor& colour, ColourUse use) const override;
    // A group header with rows under it opens and closes them.
    RowExpansion ReaderRowExpansion(int listRow) const override;
    int ReaderGroupSize(int listRow) const override;
    // A setting's name stands before its current and set values; a parameter's name first.
    int ReaderRowHeaderColumn() const override;

    static constexpr const char* kMaskText = "********";

protected:
    void DrawItem(const ListDrawItem& item) override;
    void MouseMoved(Qt::MouseButtons buttons, const QPoint& point) override;
    int WidestTextWidth(int column) const override;

    static void DrawCornerMark(const ListDrawItem& item, const QRect& square, const QColor& colour);
    static void DrawRightArrow(const ListDrawItem& item, const QRect& square, const QColor& colour);
    static void FillTriangle(const ListDrawItem& item, const QColor& colour, const QPolygon& triangle);
    const QString& Cell(int dataRow, int column) const { return m_cells[dataRow * m_nColumns + column]; }
    // The data rows that follow dataRow up to the next group header or the end of the table.
    int GroupEnd(int dataRow) const;
    void RedrawDataRow(int dataRow);
    void RedrawShownRow(int dataRow);

    std::vector<QString> m_cells;
    std::vector<CSetListRowAttr> m_attrs;
    std::vector<uint16_t> m_rowMap;
    int m_nRows = 0;
    int m_nColumns = 0;
    int m_nHoverRow = -1;
    int m_nLastHoverRow = 0;
    bool m_bParamList = false;

private:
    void DrawGroupMark(const ListDrawItem& item, int dataRow);

    std::function<bool(int)> m_isMaskedRow;
};
