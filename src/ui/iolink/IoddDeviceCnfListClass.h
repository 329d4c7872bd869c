#pragma once

#include <QColor>
#include <vector>

#include "ui/framework/lists/CSetList.h"
#include "ui/iolink/IoddListRow.h"

// The parameter list of an IODD menu page: one row per menu item (name, access rights, current
// value, set value, ISDU status, unit). The set value column is the editable one: it turns amber
// on an "rw" row whose set value differs from its current value, and on a button row it is drawn
// as a push button that follows the mouse. Rows that ISDU cannot reach are drawn grey. The page
// rewrites every row record on each refresh. A click, Enter or F2 anywhere on a row acts on its set
// value, so the keys enter the list on the row's name: a reader hears the parameter before its values.
class IoddDeviceCnfListClass : public CSetList {
public:
    static constexpr int kButtonHover = 0;
    static constexpr int kButtonReleased = 1;
    static constexpr int kButtonNormal = 2;
    static constexpr int kButtonPressed = 4;

    static constexpr QColor kNormalFrame{173, 173, 173};
    static constexpr QColor kFace{225, 225, 225};
    static constexpr QColor kHoverFrame{0, 120, 215};
    static constexpr QColor kHoverFace{229, 241, 251};
    static constexpr QColor kReleasedFrame{0, 84, 153};
    static constexpr QColor kPressedFrame{0, 84, 153};
    static constexpr QColor kPressedFace{204, 228, 247};
    static constexpr QColor kInactiveText{225, 225, 225};

    explicit IoddDeviceCnfListClass(QWidget* parent = nullptr);
    ~IoddDeviceCnfListClass() override;

    // The base's row words are not kept by this list: its rows are IoddListRow records.
    void SetRowAttr(uint32_t word, int dataRow) override;
    void InitTable(int rowCount) override;
    void SetRowInfo(bool shown, bool groupHeader, bool buttonRow, bool active, int buttonState, int dataRow);
    // How far the row's changed set value got, as its status shows it; a new record shows none.
    void SetRowSent(int dataRow, IoddListRow::Sent sent);
    // False when no row was hit or a group header was toggled; *buttonRow becomes 1 for a button
    // row and is left alone otherwise.
    bool OnRowClick(int listRow, int* buttonRow, int* dataRow) override;
    bool GetRowNumbers(int listRow, int* first, int* second) override;
    void DrawValueCellBack(const ListDrawItem& item, int column) override;
    void RebuildRowMap() override;
    void OnMouseMove(Qt::MouseButtons buttons, int x, int y) override;
    bool IsCellUnchanged(int listRow, int column) override;
    bool IsGroupUnchanged(int listRow, int column) override;
    // An amber set value differs from the device's: on a row whose request is on its way it is
    // being sent, on any other not sent yet.
    QString StateWordInRow(int listRow, const QColor& colour, ColourUse use) const override;
    void ClearTable() override;

    void DrawButtonCell(const ListDrawItem& item, int column, int buttonState);
    int EditableColumn() const { return m_nColumns - 3; }
    // The record of a data row; null outside the rows.
    const IoddListRow* RowInfo(int dataRow) const;

protected:
    void DrawItem(const ListDrawItem& item) override;
    void OnLButtonDown(Qt::MouseButtons buttons, const QPoint& point) override;
    void OnLButtonUp(Qt::MouseButtons buttons, const QPoint& point) override;

private:
    void DrawHeaderMark(const ListDrawItem& item, int dataRow);
    // Every item whose set value cell holds the point gets the state.
    void SetButtonStateAt(const QPoint& point, int buttonState);
    int HeaderGroupEnd(int dataRow) const;

    std::vector<IoddListRow> m_rows;
};
