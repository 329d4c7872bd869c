/*
 * Draws a list whose rows fold under group headers. A record for each data row stays in m_rows,
 * while m_rowMap lists the data rows that now have a line; a click on a header flips its group's
 * records and rebuilds the map. InitTable has to come first, since the row setters ignore rows it
 * did not make. Mouse handling stores button states in the records, and DrawItem turns records
 * into colours, marks and text.
 */
#include "ui/iolink/IoddDeviceCnfListClass.h"

#include <QPainter>

#include "ui/framework/ParseNumberText.h"
#include "ui/framework/reader/ReaderWords.h"

namespace {

// The column whose cells take presses and releases as button clicks.
constexpr int kButtonColumn = 3;

struct ButtonLook {
    QColor face;
    QColor frame;
};

// A state without a case of its own gets the normal look. Released keeps the normal face and
// differs only in its frame.
ButtonLook LookOf(int buttonState) {
    switch (buttonState) {
        case IoddDeviceCnfListClass::kButtonHover:
            return {IoddDeviceCnfListClass::kHoverFace, IoddDeviceCnfListClass::kHoverFrame};
        case IoddDeviceCnfListClass::kButtonReleased:
            return {IoddDeviceCnfListClass::kFace, IoddDeviceCnfListClass::kReleasedFrame};
        case IoddDeviceCnfListClass::kButtonPressed:
            return {IoddDeviceCnfListClass::kPressedFace, IoddDeviceCnfListClass::kPressedFrame};
        default:
            return {IoddDeviceCnfListClass::kFace, IoddDeviceCnfListClass::kNormalFrame};
    }
}

}  // namespace

IoddDeviceCnfListClass::IoddDeviceCnfListClass(QWidget* parent) : CSetList(parent) {}

IoddDeviceCnfListClass::~IoddDeviceCnfListClass() {
    IoddDeviceCnfListClass::ClearTable();
}

// Has no effect in this list: the look of a row comes from the record SetRowInfo fills.
void IoddDeviceCnfListClass::SetRowAttr(uint32_t, int) {}

void IoddDeviceCnfListClass::InitTable(int rowCount) {
    ClearTable();
    // The columns must be in place by now: with none, the table stays empty. Three rows and five
    // columns give 15 cells and the map 0, 1, 2, so at first every row has a line, even one later
    // marked as not shown.
    m_nColumns = GetColumnCount();
    if (m_nColumns == 0) return;
    const int rows = std::max(rowCount, 0);
    m_rows.assign(rows, IoddListRow());
    m_rowMap.resize(rows);
    // Row numbers are held in 16 bits, which limits a table to 65536 rows.
    for (int i = 0; i < rows; ++i) m_rowMap[i] = static_cast<uint16_t>(i);
    m_cells.assign(static_cast<size_t>(rows) * m_nColumns, QString());
    m_nRows = rows;
    SetItemCountTo(rows);
}

void IoddDeviceCnfListClass::SetRowInfo(bool shown, bool groupHeader, bool buttonRow, bool active,
                                        int buttonState, int dataRow) {
    if (dataRow < 0 || dataRow >= m_nRows) return;
    // Replaces the whole record, so bySent falls back to its default: call SetRowSent after this.
    // The row map is not rebuilt here.
    m_rows[dataRow] = {shown, groupHeader, buttonRow, active, buttonState};
}

void IoddDeviceCnfListClass::SetRowSent(int dataRow, IoddListRow::Sent sent) {
    if (dataRow >= 0 && dataRow < static_cast<int>(m_rows.size())) m_rows[dataRow].bySent = sent;
}

const IoddListRow* IoddDeviceCnfListClass::RowInfo(int dataRow) const {
    if (dataRow < 0 || dataRow >= static_cast<int>(m_rows.size())) return nullptr;
    return &m_rows[dataRow];
}

// True leaves the click to the caller; false means a bad row or a header, whose group has been
// folded or unfolded here.
bool IoddDeviceCnfListClass::OnRowClick(int listRow, int* buttonRow, int* dataRow) {
    if (listRow < 0 || listRow >= GetItemCount()) return false;
    const int row = DataRowOf(listRow);
    if (row < 0) return false;
    // Without records the outputs stay untouched, so the caller has to preset them.
    if (m_rows.empty()) return true;
    if (m_rows[row].byGroupHeader) {
        // Each row is flipped, not set. For headers at 2 and 5, a click on row 2 flips rows 3 and
        // 4.
        for (int next = row + 1; next < HeaderGroupEnd(row); ++next) m_rows[next].byShown = !m_rows[next].byShown;
        RebuildRowMap();
        viewport()->repaint();
        return false;
    }
    // Only ever set to 1, never cleared: the caller starts it at 0.
    if (m_rows[row].byButtonRow) *buttonRow = 1;
    *dataRow = row;
    return true;
}

// The first column counts from 1 and is returned from 0, so "5" gives 4; the second is returned as
// it reads. One number may still be negative on success, as only two negative ones fail.
bool IoddDeviceCnfListClass::GetRowNumbers(int listRow, int* first, int* second) {
    if (listRow < 0 || listRow >= GetItemCount() || m_rows.empty()) return false;
    *first = ParseNumberText(GetCellText(listRow, 0), false) - 1;
    *second = ParseNumberText(GetCellText(listRow, 1), false);
    return !(*first < 0 && *second < 0);
}

void IoddDeviceCnfListClass::DrawValueCellBack(const ListDrawItem& item, int column) {
    if (!m_bParamList || column != EditableColumn()) return;
    if (!IsCellUnchanged(item.itemID, column)) item.pDC->fillRect(GetCellRect(item.itemID, column), kAmber);
}

void IoddDeviceCnfListClass::RebuildRowMap() {
    // The scroll position is read before the item count changes and asked for again after it, with
    // painting held off in between.
    const int top = GetTopIndex();
    m_rowMap.clear();
    for (int row = 0; row < m_nRows; ++row) {
        // Headers keep their line whatever their own flag, or a folded group could not be opened
        // again. Headers 0 and 3 with rows 1 and 2 hidden and 4 shown give the map 0, 3, 4.
        if (m_rows[row].byShown || m_rows[row].byGroupHeader) m_rowMap.push_back(static_cast<uint16_t>(row));
    }
    setUpdatesEnabled(false);
    SetItemCountTo(static_cast<int>(m_rowMap.size()));
    EnsureVisible(top, false);
    setUpdatesEnabled(true);
}

void IoddDeviceCnfListClass::OnMouseMove(Qt::MouseButtons, int x, int y) {
    if (m_rows.empty()) return;
    int hot = -1;
    // Visits every line, not just the one under the mouse, so that the line just left goes back to
    // normal. This also ends a pressed or released state at the next move.
    for (int item = 0; item < GetItemCount(); ++item) {
        const int row = DataRowOf(item);
        const bool holds = GetItemRect(item).contains(x, y);
        if (holds) hot = item;
        if (row >= 0) m_rows[row].nButtonState = holds ? kButtonHover : kButtonNormal;
    }
    m_nHoverRow = hot;
    m_nLastHoverRow = hot;
    viewport()->repaint();
}

void IoddDeviceCnfListClass::OnLButtonDown(Qt::MouseButtons, const QPoint& point) {
    SetButtonStateAt(point, kButtonPressed);
}

void IoddDeviceCnfListClass::OnLButtonUp(Qt::MouseButtons, const QPoint& point) {
    SetButtonStateAt(point, kButtonReleased);
}

void IoddDeviceCnfListClass::SetButtonStateAt(const QPoint& point, int buttonState) {
    const int count = std::min(GetItemCount(), static_cast<int>(m_rows.size()));
    for (int item = 0; item < count; ++item) {
        if (GetCellRect(item, kButtonColumn).contains(point)) m_rows[item].nButtonState = buttonState;
    }
    viewport()->update();
}

// Compares the editable column with the one before it, if the column two before reads "rw". With
// editable column 4, column 2 holds the access and 3 the value compared. Rows with other access
// count as unchanged.
bool IoddDeviceCnfListClass::IsCellUnchanged(int listRow, int column) {
    if (column != EditableColumn() || column < 2) return false;
    if (GetCellText(listRow, column - 2) != QStringLiteral("rw")) return true;
    return GetCellText(listRow, column) == GetCellText(listRow, column - 1);
}

bool IoddDeviceCnfListClass::IsGroupUnchanged(int listRow, int column) {
    const int dataRow = DataRowOf(listRow);
    if (dataRow < 0 || column < 1 || column >= m_nColumns) return true;
    // Reads cells by data row, because the rows of a folded group have no list row. Invalid input
    // counts as unchanged, so nothing is marked for it.
    for (int row = dataRow + 1; row < HeaderGroupEnd(dataRow); ++row) {
        if (Cell(row, column) != Cell(row, column - 1)) return false;
    }
    return true;
}

QString IoddDeviceCnfListClass::StateWordInRow(int listRow, const QColor& colour, ColourUse use) const {
    const IoddListRow* row = RowInfo(DataRowOf(listRow));
    // Amber alone does not tell how far a change has got, so the row's sent state picks the word;
    // other colours and states take the general one.
    if (colour.rgba() == kAmber.rgba() && row != nullptr) {
        if (row->bySent == IoddListRow::kSending) return ReaderWords::Word(ReaderWords::kChangedSending);
        if (row->bySent == IoddListRow::kWritten) return ReaderWords::Word(ReaderWords::kWrittenNotCurrent);
    }
    return StateWordOf(colour, use);
}

void IoddDeviceCnfListClass::ClearTable() {
    m_rows.clear();
    CSetList::ClearTable();
}

// Gives the row after the group's last: for headers at 2 and 5 in eight rows, 5 and 8. A header
// followed directly by another has an empty group.
int IoddDeviceCnfListClass::HeaderGroupEnd(int dataRow) const {
    int row = dataRow + 1;
    while (row < m_nRows && !m_rows[row].byGroupHeader) ++row;
    return row;
}

void IoddDeviceCnfListClass::DrawItem(const ListDrawItem& item) {
    const int dataRow = DataRowOf(item.itemID);
    if (dataRow < 0 || dataRow >= static_cast<int>(m_rows.size())) return;
    const IoddListRow& record = m_rows[dataRow];
    QPainter& painter = *item.pDC;
    // Painted in layers: the hover colour first, then the header's mark, then each cell's
    // background, with its text last.
    if (item.itemID == m_nHoverRow) painter.fillRect(item.rcItem, kForced);
    if (record.byGroupHeader) DrawHeaderMark(item, dataRow);
    // A header not marked as shown ends here, with its mark but no cell texts.
    if (!record.byShown && !record.byGroupHeader) return;
    for (int column = 0; column < m_nColumns; ++column) {
        const QRect cell = GetCellRect(item.itemID, column);
        if (record.byButtonRow) {
            DrawButtonCell(item, column, record.nButtonState);
        } else {
            DrawValueCellBack(item, column);
        }
        painter.setPen(record.byActive ? QColor(Qt::black) : kInactiveText);
        DrawCellText(painter, cell, Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral(" ") + GetDrawnText(item.itemID, column));
    }
}

void IoddDeviceCnfListClass::DrawHeaderMark(const ListDrawItem& item, int dataRow) {
    const QRect square = GetCellRect(item.itemID, 0).adjusted(8, 8, -8, -8);
    const QColor colour = item.itemID == m_nHoverRow ? kHoverMark : QColor(Qt::black);
    // A header on the last data row has no group to open: it is drawn closed.
    if (dataRow + 1 < m_nRows && m_rows[dataRow + 1].byShown) {
        DrawCornerMark(item, square, colour);
        return;
    }
    // A folded group hides its changed cells, so its header turns amber for them. The fill covers
    // the hover colour and has to precede the arrow.
    if (!IsGroupUnchanged(item.itemID, m_nColumns - 1)) item.pDC->fillRect(item.rcItem, kAmber);
    DrawRightArrow(item, square, colour);
}

void IoddDeviceCnfListClass::DrawButtonCell(const ListDrawItem& item, int column, int buttonState) {
    if (!m_bParamList || column != EditableColumn()) return;
    const QRect face = GetCellRect(item.itemID, column).adjusted(1, 1, -1, -1);
    const ButtonLook look = LookOf(buttonState);
    QPainter& painter = *item.pDC;
    painter.fillRect(face, look.face);
    painter.save();
    painter.setPen(look.frame);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's size, so a face 100 wide is
    // outlined with 99 to stay inside it.
    painter.drawRect(face.adjusted(0, 0, -1, -1));
    painter.restore();
}
