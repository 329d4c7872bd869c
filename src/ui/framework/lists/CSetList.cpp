/*
 * Keeps the texts of every data row in one flat table and shows the list only the rows named in a
 * row map. Painting, clicks and the reader's questions arrive with list rows and pass through
 * DataRowOf to reach the table, while texts and attributes are set by data row. Whenever a row's
 * attributes change, RebuildRowMap has to follow, or list rows would point at the wrong data.
 * Columns must exist before InitTable, which comes before any SetCellText.
 */
#include "ui/framework/lists/CSetList.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>

#include "ui/framework/ParseNumberText.h"
#include "ui/framework/lists/CListAccessible.h"
#include "ui/framework/reader/ReaderWords.h"

CSetList::CSetList(QWidget* parent) : COwnerDrw_List(parent) {}

CSetList::~CSetList() {
    CSetList::ClearTable();
}

// The lowest byte of the word becomes byShown, the next byGroupHeader, the third byExtra; the top
// byte is dropped. So 0x0100 makes a header whose own byShown is 0.
void CSetList::SetRowAttr(uint32_t word, int dataRow) {
    if (dataRow >= 0 && dataRow < m_nRows) {
        m_attrs[dataRow] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                            static_cast<uint8_t>(word >> 16)};
    }
    RebuildRowMap();
}

// The column count is read once here and fixes the layout of the cells. Every row starts in the
// map although its attributes are zero; the first RebuildRowMap drops those that are neither
// header nor shown.
void CSetList::InitTable(int rowCount) {
    ClearTable();
    m_nColumns = GetColumnCount();
    if (m_nColumns == 0 || rowCount <= 0) return;
    m_attrs.assign(rowCount, CSetListRowAttr());
    m_rowMap.resize(rowCount);
    for (int i = 0; i < rowCount; ++i) m_rowMap[i] = static_cast<uint16_t>(i);
    m_cells.assign(static_cast<size_t>(rowCount) * m_nColumns, QString());
    m_nRows = rowCount;
    SetItemCountTo(rowCount);
}

// Answers true when the click yields numbers for the caller, false when it was spent on opening or
// closing a group.
bool CSetList::OnRowClick(int listRow, int* element, int* itemIndex) {
    const int dataRow = DataRowOf(listRow);
    if (dataRow < 0) return false;
    if (m_attrs.empty()) return true;
    if (m_attrs[dataRow].byGroupHeader) {
        const int shownBefore = GetItemCount();
        // Each row is flipped by itself, so rows of a group that differ keep differing.
        for (int row = dataRow + 1; row < GroupEnd(dataRow); ++row)
            m_attrs[row].byShown = !m_attrs[row].byShown;
        RebuildRowMap();
        viewport()->update();
        // Needs the count after the rebuild: closing a group of three shown rows passes -3,
        // opening it 3.
        CListAccessible::GroupToggled(this, listRow, GetItemCount() - shownBefore);
        return false;
    }
    // A parameter row is known by its data row alone; element is left as it was.
    if (m_bParamList) {
        *itemIndex = dataRow;
        return true;
    }
    return GetRowNumbers(listRow, element, itemIndex);
}

// Both outputs are written even when the answer is false, which needs both to be negative. Texts 3
// and 7 give item index 2 and element 7.
bool CSetList::GetRowNumbers(int listRow, int* element, int* itemIndex) {
    if (DataRowOf(listRow) < 0 || m_attrs.empty()) return false;
    *itemIndex = ParseNumberText(GetCellText(listRow, 0), false) - 1;
    *element = ParseNumberText(GetCellText(listRow, 1), false);
    return !(*itemIndex < 0 && *element < 0);
}

QString CSetList::StateWordOf(const QColor& colour, ColourUse use) const {
    if (colour.rgba() == kAmber.rgba()) return ReaderWords::Word(ReaderWords::kChanged);
    if (colour.rgba() == kForced.rgba()) return {};
    return COwnerDrw_List::StateWordOf(colour, use);
}

// The first row under the header speaks for the whole group. The GroupEnd test also guarantees
// that this row exists.
CListCtrl_Base::RowExpansion CSetList::ReaderRowExpansion(int listRow) const {
    const int dataRow = DataRowOf(listRow);
    if (dataRow < 0 || m_attrs.empty() || !m_attrs[dataRow].byGroupHeader || GroupEnd(dataRow) == dataRow + 1)
        return RowExpansion::None;
    return m_attrs[dataRow + 1].byShown ? RowExpansion::Expanded : RowExpansion::Collapsed;
}

int CSetList::ReaderGroupSize(int listRow) const {
    if (ReaderRowExpansion(listRow) == RowExpansion::None) return 0;
    const int dataRow = DataRowOf(listRow);
    return GroupEnd(dataRow) - dataRow - 1;
}

// With five columns the name is in column 5 - 2 - 1 = 2; fewer than three columns leave no room
// for a name.
int CSetList::ReaderRowHeaderColumn() const {
    if (m_bParamList) return 0;
    return m_nColumns >= kValueColumnsAfterName + 1 ? m_nColumns - kValueColumnsAfterName - 1 : -1;
}

void CSetList::DrawValueCellBack(const ListDrawItem& item, int column) {
    if (column != m_nColumns - 1 || m_bParamList) return;
    if (!IsCellUnchanged(item.itemID, column)) item.pDC->fillRect(GetCellRect(item.itemID, column), kAmber);
}

void CSetList::RebuildRowMap() {
    // Taken before the count changes, so that the scroll position can be brought back afterwards.
    const int top = GetTopIndex();
    m_rowMap.clear();
    for (int row = 0; row < m_nRows; ++row) {
        if (m_attrs[row].byGroupHeader || m_attrs[row].byShown)
            m_rowMap.push_back(static_cast<uint16_t>(row));
    }
    // Painting is held back so that the list is not seen at a passing scroll position.
    setUpdatesEnabled(false);
    SetItemCountTo(static_cast<int>(m_rowMap.size()));
    EnsureVisible(top, true);
    setUpdatesEnabled(true);
}

void CSetList::OnMouseMove(Qt::MouseButtons, int x, int y) {
    if (m_attrs.empty()) return;
    int hover = -1;
    for (int row = 0; row < GetItemCount() && hover < 0; ++row) {
        if (GetItemRect(row).contains(x, y)) hover = row;
    }
    m_nHoverRow = hover;
    if (hover != m_nLastHoverRow) {
        m_nLastHoverRow = hover;
        viewport()->update();
    }
}

// False also stands for a column that is not compared, so DrawValueCellBack checks for the last
// column first.
bool CSetList::IsCellUnchanged(int listRow, int column) {
    if (column != m_nColumns - 1 || column < 1) return false;
    return GetCellText(listRow, column) == GetCellText(listRow, column - 1);
}

// Compares by data row, because the rows of a closed group have no list row. An empty group counts
// as unchanged.
bool CSetList::IsGroupUnchanged(int listRow, int column) {
    const int dataRow = DataRowOf(listRow);
    if (dataRow < 0 || column < 1 || column >= m_nColumns) return true;
    for (int row = dataRow + 1; row < GroupEnd(dataRow); ++row) {
        if (Cell(row, column) != Cell(row, column - 1)) return false;
    }
    return true;
}

// The parameter layout is reset too, so SetIoddLayout must be called after InitTable. The mask
// query stays.
void CSetList::ClearTable() {
    m_attrs.clear();
    m_rowMap.clear();
    m_cells.clear();
    m_nRows = 0;
    m_nColumns = 0;
    m_nHoverRow = -1;
    m_nLastHoverRow = 0;
    m_bParamList = false;
}

bool CSetList::SetCellText(int dataRow, int column, const QString& text) {
    if (m_cells.empty() || dataRow < 0 || column < 0 || column >= m_nColumns || dataRow >= m_nRows)
        return false;
    // The longest text taken has 127 characters.
    if (text.size() >= kCellCapacity) return false;
    QString& cell = m_cells[dataRow * m_nColumns + column];
    if (cell == text) return false;
    cell = text;
    RedrawDataRow(dataRow);
    return true;
}

// A changed cell redraws its row and the header of its group, whose mark sums the group up.
void CSetList::RedrawDataRow(int dataRow) {
    RedrawShownRow(dataRow);
    if (dataRow >= static_cast<int>(m_attrs.size())) return;
    int header = dataRow;
    while (header >= 0 && !m_attrs[header].byGroupHeader) --header;
    if (header >= 0 && header != dataRow) RedrawShownRow(header);
}

// The row map lists the shown data rows in ascending order.
void CSetList::RedrawShownRow(int dataRow) {
    // With a map of 0, 1, 5, data row 5 is found at list row 2; data row 3 also lands there, but
    // differs and is skipped as hidden.
    const auto shown = std::lower_bound(m_rowMap.begin(), m_rowMap.end(), dataRow);
    if (shown != m_rowMap.end() && *shown == dataRow)
        viewport()->update(GetItemRect(static_cast<int>(shown - m_rowMap.begin())));
}

QString CSetList::GetCellText(int listRow, int column) const {
    const int dataRow = DataRowOf(listRow);
    if (dataRow < 0 || column < 0 || column >= m_nColumns) return {};
    return Cell(dataRow, column);
}

// Read from the last data row alone, shown or not: element number 7 there gives 8.
int CSetList::GetElementCount() const {
    if (m_nRows == 0) return 0;
    return ParseNumberText(Cell(m_nRows - 1, 1), false) + 1;
}

int CSetList::DataRowOf(int listRow) const {
    if (listRow < 0 || listRow >= static_cast<int>(m_rowMap.size()) || listRow >= m_nRows) return -1;
    return m_rowMap[listRow];
}

// The end is exclusive: with headers at 0 and 4, the group of row 0 ends at 4.
int CSetList::GroupEnd(int dataRow) const {
    int row = dataRow + 1;
    while (row < m_nRows && !m_attrs[row].byGroupHeader) ++row;
    return row;
}

void CSetList::DrawItem(const ListDrawItem& item) {
    const int dataRow = DataRowOf(item.itemID);
    if (dataRow < 0) return;
    QPainter& painter = *item.pDC;
    if (item.itemID == m_nHoverRow) painter.fillRect(item.rcItem, kForced);
    // Drawn over the hover fill, which a closed group's amber covers, and under the texts.
    if (m_attrs[dataRow].byGroupHeader) DrawGroupMark(item, dataRow);
    // Such a row can be in the map between InitTable and the next rebuild; it stays blank.
    if (!m_attrs[dataRow].byGroupHeader && !m_attrs[dataRow].byShown) return;
    for (int column = 0; column < m_nColumns; ++column) {
        const QRect cell = GetCellRect(item.itemID, column);
        // The amber goes down before the text, which it would otherwise cover.
        DrawValueCellBack(item, column);
        painter.setPen(Qt::black);
        DrawCellText(painter, cell, Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral(" ") + GetDrawnText(item.itemID, column));
    }
}

void CSetList::DrawGroupMark(const ListDrawItem& item, int dataRow) {
    // The row spans all columns, but the marks use only the height: a row 30 high gives a mark 14
    // wide at the left.
    const QRect square = item.rcItem.adjusted(8, 8, -8, -8);
    const QColor colour = item.itemID == m_nHoverRow ? kHoverMark : QColor(Qt::black);
    // A header on the last data row has no group to open: it is drawn closed.
    const bool open = dataRow + 1 < m_nRows && m_attrs[dataRow + 1].byShown;
    if (open) {
        // An open group gets no amber of its own, as its rows show theirs.
        DrawCornerMark(item, square, colour);
        return;
    }
    if (!IsGroupUnchanged(item.itemID, m_nColumns - 1)) item.pDC->fillRect(item.rcItem, kAmber);
    DrawRightArrow(item, square, colour);
}

QString CSetList::CellToolTip(int row, int column) const {
    const QString text = GetDrawnText(row, column);
    // Measured with the leading space DrawItem adds, so the tip appears just when the drawn text
    // is wider than its cell.
    const int drawnWidth = fontMetrics().horizontalAdvance(QStringLiteral(" ") + text);
    return drawnWidth > GetCellRect(row, column).width() ? text : QString();
}

int CSetList::WidestTextWidth(int column) const {
    int widest = 0;
    for (int row = 0; row < GetItemCount(); ++row)
        widest = std::max(widest, fontMetrics().horizontalAdvance(QStringLiteral(" ") + GetDrawnText(row, column)));
    return widest;
}

// With five columns, columns 3 and 4 can be masked.
QString CSetList::GetDrawnText(int listRow, int column) const {
    const bool valueColumn = column >= m_nColumns - 2;
    if (valueColumn && m_isMaskedRow && m_isMaskedRow(listRow)) return QString::fromLatin1(kMaskText);
    return GetCellText(listRow, column);
}

void CSetList::DrawCornerMark(const ListDrawItem& item, const QRect& square, const QColor& colour) {
    const int h = square.height();
    FillTriangle(item, colour,
                 {{square.left(), square.top() + h},
                  {square.left() + h, square.top() + h},
                  {square.left() + h, square.top()}});
}

void CSetList::DrawRightArrow(const ListDrawItem& item, const QRect& square, const QColor& colour) {
    const int h = square.height();
    FillTriangle(item, colour,
                 {{square.left(), square.top()},
                  {square.left() + h, square.top() + h / 2},
                  {square.left(), square.top() + h}});
}

// A polygon in a solid brush of the colour, outlined with the painter's current pen.
void CSetList::FillTriangle(const ListDrawItem& item, const QColor& colour, const QPolygon& triangle) {
    // Keeps the brush from leaking into whatever is drawn next.
    item.pDC->save();
    item.pDC->setBrush(colour);
    item.pDC->drawPolygon(triangle);
    item.pDC->restore();
}

void CSetList::MouseMoved(Qt::MouseButtons buttons, const QPoint& point) {
    OnMouseMove(buttons, point.x(), point.y());
}
