#include "ui/framework/lists/CListCtrl_Base.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "ui/framework/CFontHelper.h"
#include "ui/framework/ElideToWidth.h"
#include "ui/framework/lists/CListAccessible.h"
#include "ui/framework/lists/CListHeadr.h"
#include "ui/framework/reader/TellReader.h"

namespace {
// Room beside a heading in its section.
constexpr int kHeadingPadding = 8;
// The frame of the current cell while the list has the focus.
constexpr QColor kCurrentFrame{0, 84, 153};
// How far a text's rectangle may reach past its column (a first column drawn from the list's
// edge) and still count as that column's.
constexpr int kCellOverhang = 8;

// The widths after the columns whose texts need more than they have took the room the list
// leaves unused right of its columns, then what the donor columns hold beyond their needs. Each
// cut column gets a share by how much it lacks, each donor gives a share by how much it holds
// beyond its need, and the columns never grow past the client width together.
std::vector<int> ShareFreeWidth(std::vector<int> widths, const std::vector<int>& needs,
                                const std::vector<bool>& donors, int clientWidth) {
    const size_t count = widths.size();
    std::vector<int> lacks(count, 0);
    std::vector<int> spares(count, 0);
    int lacking = 0;
    int spare = 0;
    int used = 0;
    for (size_t i = 0; i < count; ++i) {
        lacks[i] = std::max(0, needs[i] - widths[i]);
        if (donors[i]) spares[i] = std::max(0, widths[i] - needs[i]);
        lacking += lacks[i];
        spare += spares[i];
        used += widths[i];
    }
    const int unused = std::max(0, clientWidth - used);
    const int given = std::min(lacking, unused + spare);
    if (given == 0) return widths;
    const int taken = std::max(0, given - unused);
    for (size_t i = 0; i < count; ++i) {
        // Rounded up when taken and down when given, so the columns never pass the client width.
        if (spare > 0) widths[i] -= static_cast<int>((static_cast<long long>(spares[i]) * taken + spare - 1) / spare);
        widths[i] += static_cast<int>(static_cast<long long>(lacks[i]) * given / lacking);
    }
    return widths;
}
}  // namespace

CListCtrl_Base::CListCtrl_Base(QWidget* parent)
    : QAbstractScrollArea(parent), m_pHeader(new CListHeadr(this)), m_nRowHeight(0) {
    // Kept once however many lists there are; asked with the list's own class name, before Qt
    // reaches QAbstractScrollArea, for which it would make the unchecked one.
    QAccessible::installFactory(&CListAccessible::Factory);
    m_pHeader->setModel(&m_headerModel);
    setFont(CFontHelper::DialogFont());
    m_nRowHeight = fontMetrics().height() + 4;
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_pHeader, &QHeaderView::sectionResized, this, [this] {
        UpdateScrollBars();
        viewport()->update();
    });
    auto scrollStart = [this](int action) {
        if (action != QAbstractSlider::SliderNoAction) emit beginScroll();
    };
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, scrollStart);
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, scrollStart);
    LayoutHeader();
}

CListCtrl_Base::~CListCtrl_Base() {
    m_pHeader->setModel(nullptr);
}

void CListCtrl_Base::InitStyle() {
    setFont(CFontHelper::DialogFont());
    m_pHeader->setFont(font());
    LayoutHeader();
    viewport()->update();
}

void CListCtrl_Base::SetupColumns(const ListColumnDef* table, int count) {
    const int first = GetColumnCount();
    m_widthFractions.clear();
    m_textNeeds.clear();
    for (int i = 0; i < count; ++i) {
        InsertColumn(first + i, table[i].strHeading,
                     static_cast<int>(ClientWidth() * table[i].dWidthFraction));
        m_widthFractions.push_back(table[i].dWidthFraction);
    }
}

bool CListCtrl_Base::SetColumnTitles(const ListColumnDef* table) {
    bool changed = false;
    for (int i = 0; i < GetColumnCount(); ++i) {
        if (GetColumnHeading(i) == table[i].strHeading) continue;
        m_headerModel.setHeaderData(i, Qt::Horizontal, table[i].strHeading);
        changed = true;
    }
    // The texts of the new language are measured again as they are drawn.
    if (changed) m_textNeeds.clear();
    return changed;
}

void CListCtrl_Base::FitColumnWidths() {
    const int count = std::min(GetColumnCount(), static_cast<int>(m_widthFractions.size()));
    std::vector<int> widths(count);
    std::vector<int> needs(count);
    std::vector<bool> donors(count);
    for (int i = 0; i < count; ++i) {
        // A column is never narrower than its heading; a list too narrow for them scrolls sideways.
        const int minimum = std::max(HeadingWidth(i), GetColumnMinWidth(i));
        const int text = i < static_cast<int>(m_textNeeds.size()) ? m_textNeeds[i] : 0;
        widths[i] = std::max(minimum, static_cast<int>(ClientWidth() * m_widthFractions[i]));
        needs[i] = std::max(minimum, text);
        // A column without a drawn text (pictures, buttons) keeps its width.
        donors[i] = text > 0;
    }
    widths = ShareFreeWidth(std::move(widths), needs, donors, ClientWidth());
    for (int i = 0; i < count; ++i) SetColumnWidth(i, widths[i]);
}

void CListCtrl_Base::WidenWindowForWholeTexts() {
    int needed = 0;
    for (int i = 0; i < GetColumnCount(); ++i) {
        const int drawn = i < static_cast<int>(m_textNeeds.size()) ? m_textNeeds[i] : 0;
        needed += std::max({HeadingWidth(i), GetColumnMinWidth(i), drawn, WidestTextWidth(i)});
    }
    const int lacking = needed - ClientWidth();
    QWidget* top = window();
    if (lacking <= 0 || top == this) return;
    const int screenWidth = top->screen()->availableGeometry().width();
    const int width = std::min(top->width() + lacking, std::max(top->width(), screenWidth));
    if (width > top->width()) top->resize(width, top->height());
}

int CListCtrl_Base::WidestTextWidth(int) const {
    return 0;
}

int CListCtrl_Base::HeadingWidth(int column) const {
    if (m_pHeader->isHidden()) return 0;
    return m_pHeader->fontMetrics().horizontalAdvance(GetColumnHeading(column)) + kHeadingPadding;
}

void CListCtrl_Base::SetColumnMinWidth(int column, int width) {
    if (column < 0) return;
    if (column >= static_cast<int>(m_minWidths.size())) m_minWidths.resize(column + 1, 0);
    m_minWidths[column] = width;
}

int CListCtrl_Base::GetColumnMinWidth(int column) const {
    return column >= 0 && column < static_cast<int>(m_minWidths.size()) ? m_minWidths[column] : 0;
}

int CListCtrl_Base::GetColumnCount() const {
    return m_headerModel.columnCount();
}

void CListCtrl_Base::DeleteAllColumns() {
    m_headerModel.setColumnCount(0);
    m_widthFractions.clear();
    m_textNeeds.clear();
    for (QStringList& texts : m_items) texts.clear();
    LayoutHeader();
    viewport()->update();
}

void CListCtrl_Base::SetItemCountTo(int n) {
    while (GetItemCount() < n) InsertItem(0, QStringLiteral(" "));
    while (GetItemCount() > n) DeleteItem(0);
}

void CListCtrl_Base::SetRowHeight(int height) {
    m_nRowHeight = std::max(1, height);
    UpdateScrollBars();
    viewport()->update();
}

int CListCtrl_Base::InsertItem(int index, const QString& text) {
    index = std::clamp(index, 0, GetItemCount());
    m_items.insert(m_items.begin() + index, QStringList{text});
    UpdateScrollBars();
    viewport()->update();
    return index;
}

bool CListCtrl_Base::DeleteItem(int index) {
    if (index < 0 || index >= GetItemCount()) return false;
    m_items.erase(m_items.begin() + index);
    UpdateScrollBars();
    viewport()->update();
    return true;
}

bool CListCtrl_Base::SetItemText(int row, int column, const QString& text) {
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= std::max(1, GetColumnCount()))
        return false;
    QStringList& texts = m_items[row];
    while (texts.size() <= column) texts.append(QString());
    // A page refreshes its texts on every tick: only a changed one redraws its row.
    if (texts[column] == text) return true;
    texts[column] = text;
    viewport()->update(GetItemRect(row));
    return true;
}

QString CListCtrl_Base::GetItemText(int row, int column) const {
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= m_items[row].size()) return {};
    return m_items[row][column];
}

int CListCtrl_Base::InsertColumn(int index, const QString& heading, int width) {
    index = std::clamp(index, 0, GetColumnCount());
    m_headerModel.insertColumn(index);
    m_headerModel.setHeaderData(index, Qt::Horizontal, heading);
    m_pHeader->resizeSection(index, std::max(0, width));
    LayoutHeader();
    return index;
}

QString CListCtrl_Base::GetColumnHeading(int column) const {
    return m_headerModel.headerData(column, Qt::Horizontal).toString();
}

void CListCtrl_Base::SetColumnReaderTitle(int column, const QString& title) {
    if (column < 0 || column >= GetColumnCount()) return;
    m_headerModel.setHeaderData(column, Qt::Horizontal, title, Qt::AccessibleTextRole);
}

QString CListCtrl_Base::ReaderColumnHeading(int column) const {
    const QString title = m_headerModel.headerData(column, Qt::Horizontal, Qt::AccessibleTextRole).toString();
    return title.isEmpty() ? GetColumnHeading(column) : title;
}

void CListCtrl_Base::SetColumnWidth(int column, int width) {
    if (column >= 0 && column < GetColumnCount()) m_pHeader->resizeSection(column, std::max(0, width));
}

int CListCtrl_Base::GetColumnWidth(int column) const {
    return m_pHeader->sectionSize(column);
}

int CListCtrl_Base::ClientWidth() const {
    return viewport()->width();
}

QRect CListCtrl_Base::GetItemRect(int row) const {
    if (row < 0 || row >= GetItemCount()) return {};
    return {-horizontalScrollBar()->value(), (row - GetTopIndex()) * m_nRowHeight, m_pHeader->length(),
            m_nRowHeight};
}

QRect CListCtrl_Base::GetCellRect(int row, int column) const {
    const QRect bounds = GetItemRect(row);
    if (bounds.isNull() || column < 0 || column >= GetColumnCount()) return {};
    return {m_pHeader->sectionViewportPosition(column), bounds.top(), m_pHeader->sectionSize(column),
            m_nRowHeight};
}

int CListCtrl_Base::HitTest(const QPoint& point, int* column) const {
    if (column != nullptr) *column = -1;
    if (point.y() < 0) return -1;
    const int row = GetTopIndex() + point.y() / m_nRowHeight;
    if (row >= GetItemCount() || !GetItemRect(row).contains(point)) return -1;
    if (column != nullptr) *column = m_pHeader->logicalIndexAt(point.x());
    return row;
}

int CListCtrl_Base::GetTopIndex() const {
    return verticalScrollBar()->value();
}

int CListCtrl_Base::GetCountPerPage() const {
    return std::max(1, viewport()->height() / m_nRowHeight);
}

void CListCtrl_Base::EnsureVisible(int row, bool partialOk) {
    if (row < 0 || row >= GetItemCount()) return;
    const int top = GetTopIndex();
    const int fullRows = GetCountPerPage();
    const bool partlyShown = partialOk && row == top + fullRows && viewport()->height() % m_nRowHeight != 0;
    if (row < top) {
        verticalScrollBar()->setValue(row);
    } else if (row >= top + fullRows && !partlyShown) {
        verticalScrollBar()->setValue(row - fullRows + 1);
    }
}

void CListCtrl_Base::HideHeader() {
    m_pHeader->hide();
    LayoutHeader();
}

void CListCtrl_Base::DrawItem(const ListDrawItem&) {}

void CListCtrl_Base::OnClick(int, int) {}

bool CListCtrl_Base::OnKeyDown(int) {
    return false;
}

void CListCtrl_Base::OnLButtonDown(Qt::MouseButtons, const QPoint&) {}

void CListCtrl_Base::OnLButtonUp(Qt::MouseButtons, const QPoint&) {}

void CListCtrl_Base::MouseMoved(Qt::MouseButtons, const QPoint&) {}

void CListCtrl_Base::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setFont(font());
    painter.fillRect(event->rect(), Qt::white);
    const int first = GetTopIndex();
    const int last = std::min(GetItemCount() - 1, first + GetCountPerPage());
    for (int row = first; row <= last; ++row) {
        const QRect bounds = GetItemRect(row);
        if (!bounds.intersects(event->rect())) continue;
        painter.save();
        painter.setPen(Qt::black);
        if (m_bOwnerDraw) {
            DrawItem({&painter, row, bounds});
        } else {
            DrawItemTexts({&painter, row, bounds});
        }
        painter.restore();
    }
    DrawGrid(painter, first, last);
    // Not while an in-place editor is open, also one opened before the queued call runs: it sits
    // on its cell's rectangle as it was, so the columns wait for the paint that follows its
    // closing. Not while painting either: the new widths repaint the list.
    if (m_bTextNeedGrew && !HasOpenEditor()) {
        m_bTextNeedGrew = false;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (HasOpenEditor())
                    m_bTextNeedGrew = true;
                else
                    FitColumnWidths();
            },
            Qt::QueuedConnection);
    }
    if (hasFocus() && m_nCurrentRow >= first && m_nCurrentRow <= last) {
        painter.setPen(kCurrentFrame);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(CurrentCellRect().adjusted(0, 0, -1, -1));
    }
    if (IsReaderListening()) CListAccessible::ListPainted(this, first, last, event->rect());
}

void CListCtrl_Base::DrawRowForReader(QPainter& painter, int row) {
    if (row < 0 || row >= GetItemCount() || m_bDrawingForReader) return;
    m_bDrawingForReader = true;
    painter.setFont(font());
    painter.setPen(Qt::black);
    if (m_bOwnerDraw) {
        DrawItem({&painter, row, GetItemRect(row)});
    } else {
        DrawItemTexts({&painter, row, GetItemRect(row)});
    }
    m_bDrawingForReader = false;
}

QString CListCtrl_Base::StateWordOf(const QColor&, ColourUse) const {
    return {};
}

std::pair<int, int> CListCtrl_Base::ReaderCurrentCell() const {
    const int column = CurrentColumn();
    return column < 0 ? std::make_pair(-1, -1) : std::make_pair(m_nCurrentRow, column);
}

QRect CListCtrl_Base::ReaderCurrentPart() const {
    const auto [row, column] = ReaderCurrentCell();
    if (row < 0 || row != m_nCurrentRow) return {};
    const QRect cell = GetCellRect(row, column);
    const QRect part = CurrentCellRect();
    return part != cell && cell.contains(part) ? part : QRect();
}

int CListCtrl_Base::CurrentColumn() const {
    if (m_nCurrentRow < 0 || m_nCurrentRow >= GetItemCount()) return -1;
    const std::vector<QRect> cells = RowValueCells(m_nCurrentRow);
    if (!KeysOnValueCells(cells)) return KeysColumn();
    return ColumnOf(cells[CurrentCellIndex(static_cast<int>(cells.size()))]);
}

int CListCtrl_Base::ColumnOf(const QRect& cell) const {
    return m_pHeader->logicalIndexAt(cell.center().x());
}

bool CListCtrl_Base::KeysOnValueCells(const std::vector<QRect>& cells) const {
    if (cells.empty()) return false;
    if (m_nCurrentColumn < 0 || m_nCurrentColumn >= GetColumnCount()) return true;
    return std::any_of(cells.begin(), cells.end(),
                       [this](const QRect& cell) { return ColumnOf(cell) == m_nCurrentColumn; });
}

void CListCtrl_Base::KeepCurrentColumn() {
    if (m_nCurrentRow >= 0 && m_nCurrentRow < GetItemCount()) m_nCurrentColumn = CurrentColumn();
}

int CListCtrl_Base::KeysColumn() const {
    if (m_nCurrentColumn >= 0 && m_nCurrentColumn < GetColumnCount()) return m_nCurrentColumn;
    return NextShownColumn(-1, 1);
}

int CListCtrl_Base::NextShownColumn(int column, int step) const {
    for (int next = column + step; next >= 0 && next < GetColumnCount(); next += step)
        if (GetColumnWidth(next) > 0) return next;
    return -1;
}

void CListCtrl_Base::ScrollToColumn(int column) {
    const int left = m_pHeader->sectionViewportPosition(column);
    const int right = left + m_pHeader->sectionSize(column);
    QScrollBar* bar = horizontalScrollBar();
    if (right > viewport()->width()) bar->setValue(bar->value() + std::min(left, right - viewport()->width()));
    else if (left < 0) bar->setValue(bar->value() + left);
}

QRect CListCtrl_Base::ItemTextRect(int row, int column) const {
    return GetCellRect(row, column).adjusted(6, 0, -2, 0);
}

void CListCtrl_Base::DrawItemTexts(const ListDrawItem& item) {
    for (int column = 0; column < GetColumnCount(); ++column)
        DrawCellText(*item.pDC, ItemTextRect(item.itemID, column), Qt::AlignLeft | Qt::AlignVCenter,
                     GetItemText(item.itemID, column));
}

void CListCtrl_Base::DrawCellText(QPainter& painter, const QRect& rect, int flags, const QString& text) {
    const QFontMetrics metrics = painter.fontMetrics();
    const int textWidth = metrics.horizontalAdvance(text);
    if (m_bDrawingForReader) {
        painter.drawText(rect, flags | Qt::TextSingleLine, text);
        return;
    }
    KeepTextNeed(rect, textWidth);
    const QString shown =
        textWidth > rect.width() ? ElideToWidth(metrics, text, Qt::ElideRight, rect.width()) : text;
    // A cut text starts at the left edge, so that it is never cut at both ends.
    if (shown != text) flags = (flags & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    painter.drawText(rect, flags | Qt::TextSingleLine, shown);
}

void CListCtrl_Base::KeepTextNeed(const QRect& rect, int textWidth) {
    const int column = m_pHeader->logicalIndexAt(rect.center().x());
    if (column < 0) return;
    const int left = m_pHeader->sectionViewportPosition(column);
    const int width = m_pHeader->sectionSize(column);
    if (rect.left() < left - kCellOverhang || rect.right() > left + width + kCellOverhang) return;
    const int need = textWidth + std::max(0, width - rect.width());
    if (column >= static_cast<int>(m_textNeeds.size())) m_textNeeds.resize(column + 1, 0);
    if (need <= m_textNeeds[column]) return;
    m_textNeeds[column] = need;
    if (need > width) m_bTextNeedGrew = true;
}

QString CListCtrl_Base::CellToolTip(int row, int column) const {
    const QString text = GetItemText(row, column);
    return fontMetrics().horizontalAdvance(text) > ItemTextRect(row, column).width() ? text : QString();
}

bool CListCtrl_Base::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QAbstractScrollArea::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    int column = -1;
    const int row = HitTest(help->pos(), &column);
    const QString tip = row >= 0 && column >= 0 ? CellToolTip(row, column) : QString();
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, viewport(), GetCellRect(row, column));
    }
    return true;
}

void CListCtrl_Base::DrawGrid(QPainter& painter, int firstRow, int lastRow) {
    if (GetColumnCount() == 0) return;
    painter.setPen(kGridColour);
    const int right = m_pHeader->length() - horizontalScrollBar()->value();
    for (int row = firstRow; row <= lastRow; ++row) {
        const int bottom = GetItemRect(row).bottom();
        painter.drawLine(0, bottom, right, bottom);
    }
    const int rowsBottom = (lastRow - firstRow + 1) * m_nRowHeight;
    for (int column = 0; column < GetColumnCount(); ++column) {
        const int x = m_pHeader->sectionViewportPosition(column) + m_pHeader->sectionSize(column) - 1;
        painter.drawLine(x, 0, x, rowsBottom);
    }
}

void CListCtrl_Base::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Columns keep their fractions of a list that grows or shrinks with its window.
    FitColumnWidths();
    LayoutHeader();
    UpdateScrollBars();
}

void CListCtrl_Base::scrollContentsBy(int, int) {
    m_pHeader->setOffset(horizontalScrollBar()->value());
    viewport()->update();
}

void CListCtrl_Base::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    int column = -1;
    const int row = HitTest(point, &column);
    if (row >= 0) {
        const std::vector<QRect> cells = RowValueCells(row);
        const auto clicked = std::find_if(cells.begin(), cells.end(), [&](const QRect& cell) { return cell.contains(point); });
        m_nCurrentCell = clicked == cells.end() ? 0 : static_cast<int>(clicked - cells.begin());
        if (column >= 0) m_nCurrentColumn = column;
        // Not scrolled: the release must find the row the press found.
        m_nCurrentRow = row;
        viewport()->update();
    }
    if (event->button() == Qt::LeftButton) {
        OnLButtonDown(event->buttons(), point);
    } else if (event->button() == Qt::RightButton) {
        emit itemRightClicked(row, column, point);
    }
    event->accept();
}

// The Menu key and Shift+F10 act as a right click on the current cell; a list with no menu of
// its own, or no current row, leaves the key to its window.
void CListCtrl_Base::contextMenuEvent(QContextMenuEvent* event) {
    const QRect cell = CurrentCellRect();
    if (event->reason() != QContextMenuEvent::Keyboard || cell.isNull() ||
        !isSignalConnected(QMetaMethod::fromSignal(&CListCtrl_Base::itemRightClicked))) {
        event->ignore();
        return;
    }
    emit itemRightClicked(m_nCurrentRow, CurrentColumn(), cell.center());
    event->accept();
}

void CListCtrl_Base::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    int column = -1;
    const int row = HitTest(point, &column);
    OnClick(row, column);
    emit itemClicked(row, column, point);
    OnLButtonUp(event->buttons(), point);
}

void CListCtrl_Base::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    int column = -1;
    const int row = HitTest(point, &column);
    emit itemDoubleClicked(row, column, point);
}

void CListCtrl_Base::mouseMoveEvent(QMouseEvent* event) {
    MouseMoved(event->buttons(), event->position().toPoint());
    event->accept();
}

void CListCtrl_Base::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool handled = OnKeyDown(key);
    emit keyDown(key);
    if (handled) return;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && MoveCurrent(key)) return;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
            // Only a key meant for the list: not one an in-place editor passed on as it ended.
            if (plain && QApplication::focusWidget() == this && !HasOpenEditor()) ClickCurrentCell();
            return;
        case Qt::Key_Escape:
            // From an editor that left the key to the list: the edit ends unchanged. Escape never
            // goes past a list.
            if (QWidget* editor = QApplication::focusWidget(); editor != nullptr && viewport()->isAncestorOf(editor))
                LeaveEditor(editor);
            return;
        default:
            QAbstractScrollArea::keyPressEvent(event);
    }
}

bool CListCtrl_Base::MoveCurrent(int key) {
    const int count = GetItemCount();
    if (count == 0) return false;
    const int row = std::clamp(m_nCurrentRow, 0, count - 1);
    const int page = std::max(1, GetCountPerPage() - 1);
    // The column the keys are in holds while they move between rows.
    KeepCurrentColumn();
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            // A row whose value cells lie on several lines moves between them before the next row.
            if (m_nCurrentRow >= 0 && KeysOnValueCells(RowValueCells(row)) &&
                MoveToLine(key == Qt::Key_Up ? -1 : 1))
                return true;
            SetCurrentRow(m_nCurrentRow < 0 ? GetTopIndex() : row + (key == Qt::Key_Up ? -1 : 1));
            return true;
        case Qt::Key_Home:
            SetCurrentRow(0);
            m_nCurrentCell = 0;
            return true;
        case Qt::Key_End:
            SetCurrentRow(count - 1);
            // Its last cell, also where the row is drawn only once it has scrolled into view.
            m_nCurrentCell = std::numeric_limits<int>::max();
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            const int step = key == Qt::Key_PageUp ? -1 : 1;
            // Where no row is left to go to, the first or last line of the row's cells.
            if (std::clamp(row + step * page, 0, count - 1) == row && m_nCurrentRow >= 0) {
                while (KeysOnValueCells(RowValueCells(row)) && MoveToLine(step)) {
                }
                return true;
            }
            SetCurrentRow(row + step * page);
            return true;
        }
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (m_nCurrentRow < 0) return false;
            MoveSideways(key == Qt::Key_Left ? -1 : 1);
            return true;
        default:
            return false;
    }
}

void CListCtrl_Base::MoveSideways(int step) {
    const std::vector<QRect> cells = RowValueCells(m_nCurrentRow);
    const int count = static_cast<int>(cells.size());
    int column = KeysColumn();
    if (KeysOnValueCells(cells)) {
        const int index = CurrentCellIndex(count);
        column = ColumnOf(cells[index]);
        if (index + step >= 0 && index + step < count) {
            m_nCurrentCell = index + step;
            m_nCurrentColumn = ColumnOf(cells[index + step]);
            viewport()->update();
            return;
        }
    }
    // Past the first or last value cell, or off them: the next column. At the first or last
    // column the keys stay where they are.
    const int next = NextShownColumn(column, step);
    if (next < 0) return;
    m_nCurrentColumn = next;
    // Onto value cells from beside them: the one nearest the column the keys come from.
    for (int index = 0; index < count; ++index) {
        const int nearest = step > 0 ? index : count - 1 - index;
        if (ColumnOf(cells[nearest]) != next) continue;
        m_nCurrentCell = nearest;
        break;
    }
    ScrollToColumn(next);
    viewport()->update();
}

bool CListCtrl_Base::MoveToLine(int direction) {
    const std::vector<std::vector<QRect>> lines = RowValueLines(m_nCurrentRow);
    // The line of the current cell, and its place in the row's cells before that line.
    int current = CurrentCellIndex(static_cast<int>(RowValueCells(m_nCurrentRow).size()));
    int line = 0;
    int before = 0;
    while (line < static_cast<int>(lines.size()) && current >= static_cast<int>(lines[line].size())) {
        current -= static_cast<int>(lines[line].size());
        before += static_cast<int>(lines[line].size());
        ++line;
    }
    const int target = line + direction;
    if (line >= static_cast<int>(lines.size()) || target < 0 || target >= static_cast<int>(lines.size())) return false;
    if (direction > 0) before += static_cast<int>(lines[line].size());
    else before -= static_cast<int>(lines[target].size());
    // On that line, the cell nearest sideways.
    const int x = lines[line][current].center().x();
    const auto nearest = std::min_element(lines[target].begin(), lines[target].end(), [x](const QRect& a, const QRect& b) {
        return std::abs(a.center().x() - x) < std::abs(b.center().x() - x);
    });
    m_nCurrentCell = before + static_cast<int>(nearest - lines[target].begin());
    viewport()->update();
    return true;
}

int CListCtrl_Base::CurrentCellIndex(int cells) const {
    return std::clamp(m_nCurrentCell, 0, std::max(0, cells - 1));
}

void CListCtrl_Base::SetCurrentRow(int row) {
    const int count = GetItemCount();
    if (count == 0) return;
    row = std::clamp(row, 0, count - 1);
    if (row != m_nCurrentRow) m_nCurrentCell = std::min(m_nCurrentCell, std::max(0, static_cast<int>(RowValueCells(row).size()) - 1));
    m_nCurrentRow = row;
    EnsureVisible(row, false);
    viewport()->update();
}

std::vector<std::vector<QRect>> CListCtrl_Base::RowValueLines(int row) const {
    const QRect bounds = GetItemRect(row);
    std::vector<QRect> cells;
    for (const QRect& cell : ValueCells())
        if (bounds.contains(cell.center())) cells.push_back(cell);
    // A cell belongs to the line of the topmost cell it overlaps vertically, so that a mark drawn
    // taller than a box keeps its place.
    std::sort(cells.begin(), cells.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    std::vector<std::vector<QRect>> lines;
    for (const QRect& cell : cells) {
        if (lines.empty() || cell.top() > lines.back().front().bottom()) lines.emplace_back();
        lines.back().push_back(cell);
    }
    for (std::vector<QRect>& line : lines)
        std::stable_sort(line.begin(), line.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    return lines;
}

std::vector<QRect> CListCtrl_Base::RowValueCells(int row) const {
    std::vector<QRect> cells;
    for (const std::vector<QRect>& line : RowValueLines(row)) cells.insert(cells.end(), line.begin(), line.end());
    return cells;
}

QRect CListCtrl_Base::CurrentCellRect() const {
    if (m_nCurrentRow < 0 || m_nCurrentRow >= GetItemCount()) return {};
    const std::vector<QRect> cells = RowValueCells(m_nCurrentRow);
    if (KeysOnValueCells(cells)) return cells[CurrentCellIndex(static_cast<int>(cells.size()))];
    return GetCellRect(m_nCurrentRow, KeysColumn());
}

bool CListCtrl_Base::HasOpenEditor() const {
    for (const QWidget* child : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) return true;
    return false;
}

void CListCtrl_Base::ClickCurrentCell() {
    if (m_nCurrentRow < 0 || m_nCurrentRow >= GetItemCount()) return;
    EnsureVisible(m_nCurrentRow, false);
    // The value cells are those of the last paint: the row may just have scrolled into view.
    if (viewport()->isVisible()) viewport()->repaint();
    const QPoint point = CurrentCellRect().center();
    int column = -1;
    const int row = HitTest(point, &column);
    if (row < 0) return;
    OnClick(row, column);
    emit itemClicked(row, column, point);
}

void CListCtrl_Base::CloseEditor(QWidget* editor) {
    if (editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget()) || window()->focusWidget() == editor)
        setFocus(Qt::OtherFocusReason);
    editor->hide();
}

void CListCtrl_Base::DiscardEditors() {
    // Not explicitly hidden: while the list is being hidden with its window, no child counts as
    // visible any more.
    std::vector<QWidget*> open;
    for (QWidget* child : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden()) open.push_back(child);
    if (open.empty()) return;
    emit editDiscarded();
    for (QWidget* editor : open) {
        // The pop-up is a window of its own, which hiding the list leaves open.
        if (auto* choice = qobject_cast<QComboBox*>(editor); choice != nullptr && choice->view()->isVisible())
            choice->hidePopup();
        CloseEditor(editor);
    }
}

// Hidden with its window (closed, or hidden by its program): the edit ends unwritten. A window
// the user minimised is hidden by the window system and keeps its edit.
void CListCtrl_Base::hideEvent(QHideEvent* event) {
    QAbstractScrollArea::hideEvent(event);
    if (!event->spontaneous()) DiscardEditors();
}

void CListCtrl_Base::LeaveEditor(QWidget* editor) {
    if (auto* field = qobject_cast<QLineEdit*>(editor)) {
        while (field->isUndoAvailable()) field->undo();
    }
    setFocus(Qt::OtherFocusReason);
}

void CListCtrl_Base::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (m_nCurrentRow >= GetItemCount()) m_nCurrentRow = -1;
    if (m_nCurrentRow < 0 && GetItemCount() > 0) m_nCurrentRow = GetTopIndex();
    viewport()->update();
}

void CListCtrl_Base::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}


void CListCtrl_Base::UpdateScrollBars() {
    verticalScrollBar()->setRange(0, std::max(0, GetItemCount() - GetCountPerPage()));
    verticalScrollBar()->setPageStep(GetCountPerPage());
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setRange(0, std::max(0, m_pHeader->length() - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    m_pHeader->setOffset(horizontalScrollBar()->value());
}

void CListCtrl_Base::LayoutHeader() {
    const int height = m_pHeader->isHidden() ? 0 : m_pHeader->sizeHint().height();
    setViewportMargins(0, height, 0, 0);
    const QRect area = viewport()->geometry();
    m_pHeader->setGeometry(area.left(), area.top() - height, area.width(), height);
}
