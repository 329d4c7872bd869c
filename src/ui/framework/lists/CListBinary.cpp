/*
 * Keeps a byte buffer with a cursor, edits it from the keyboard and draws it as a grid. List row 0
 * and column 0 hold labels, so byte index i lies at row i / 16 + 1, column i % 16 + 1. Key presses
 * and the setters for data, valid count and marked range run inside ChangeTold, which compares the
 * bytes before and after and tells a listening reader the differences. Typed digits wait in
 * m_pending and reach m_data with the second digit, or when a cursor key moves on. SetRowCount
 * counts only before InitLayout, which inserts the rows.
 */
#include "ui/framework/lists/CListBinary.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "ui/framework/lists/CListBinaryAccessible.h"
#include "ui/framework/reader/ReaderWords.h"
#include "ui/framework/reader/TellReader.h"

namespace {
constexpr int kTitleCapacity = 15;
// One label column and sixteen byte columns.
constexpr int kColumns = 17;
}  // namespace

CListBinary::CListBinary(QWidget* parent) : CListCtrlEx(parent) {
    SetOwnerDraw(true);
    // Installed after the lists' own factory, so asked before it.
    QAccessible::installFactory(&CListBinaryAccessible::Factory);
}

void CListBinary::InitLayout(int, const QString& title) {
    m_title = title.left(kTitleCapacity);
    HideHeader();
    AddColumn(QString(), 0.1);
    for (int column = 1; column < kColumns; ++column) AddColumn(QString(), 0.05);
    InsertItem(0, QString());
    for (int row = 1; row <= m_nRowCount; ++row) {
        // This stored text is the row's number, while DrawItem draws the offset from GetCellText:
        // row 2 is stored as 01 and drawn as +10.
        InsertItem(row, QStringLiteral("%1").arg(row - 1, 2, 16, QLatin1Char('0')).toUpper());
    }
    m_data.fill(0);
    m_wLength = 0;
    InitStyle();
}

// Both ends belong to the range, so 3 to 5 marks three bytes; a negative first means no range.
void CListBinary::SetMarkedRange(int first, int last) {
    ChangeTold([this, first, last] {
        m_nMarkFirst = first;
        m_nMarkLast = last;
    });
}

void CListBinary::SetValidCount(uint16_t count) {
    ChangeTold([this, count] { m_wValidCount = count; });
}

void CListBinary::FitColumnsToWidth() {
    // The shares add up to 18/19 of the width, and each is cut to whole pixels: at 400 pixels the
    // label takes 42 and each byte 21, which leaves 22 free.
    SetColumnFraction(0, 2.0 / 19.0);
    for (int column = 1; column < kColumns; ++column) SetColumnFraction(column, 1.0 / 19.0);
}

void CListBinary::resizeEvent(QResizeEvent* event) {
    CListCtrlEx::resizeEvent(event);
    // A resize can come before InitLayout has added the columns, when there are no widths to set.
    if (GetColumnCount() == kColumns) FitColumnsToWidth();
}

void CListBinary::SetColumnFraction(int column, double fraction) {
    SetColumnWidth(column, static_cast<int>(ClientWidth() * fraction));
}

void CListBinary::SetData(const uint8_t* bytes, int length) {
    ChangeTold([this, bytes, length] {
        const int kept = std::clamp(length, 0, kCapacity);
        if (bytes != nullptr && kept > 0) std::memcpy(m_data.data(), bytes, kept);
        m_wLength = static_cast<uint16_t>(kept);
        // A count already set stays: after 20 bytes into an empty count, a later call with 40
        // shows bytes 20 to 39 as past the valid ones until SetValidCount is called.
        if (m_wValidCount == 0) m_wValidCount = m_wLength;
    });
}

// Writes only the held bytes and leaves the rest of out as it was. A single typed digit still in
// m_pending is not part of them.
uint16_t CListBinary::GetData(uint8_t* out) const {
    std::memcpy(out, m_data.data(), m_wLength);
    return m_wLength;
}

// An index outside the held bytes removes the cursor. A half-typed digit is dropped here, whereas
// MoveCursor stores it. The caller has to repaint and tell the reader, as OnClick does.
void CListBinary::SetCurCell(int index) {
    m_nCursor = (index >= 0 && index < m_wLength) ? index : -1;
    m_pending.clear();
}

QString CListBinary::GetCellText(int row, int column) {
    if (row == 0 && column == 0) return m_title;
    if (row == 0) return QStringLiteral("+%1").arg(column - 1, 0, 16).toUpper();
    if (column == 0)
        return QStringLiteral("+%1").arg((row - 1) * kBytesPerRow, 2, 16, QLatin1Char('0')).toUpper();
    // Row 3, column 5 gives 2 * 16 + 4 = 36, which is hexadecimal 24 and matches the labels +20
    // and +4.
    const int index = (row - 1) * kBytesPerRow + column - 1;
    if (index >= m_wLength) return {};
    // The first digit typed shows in place of the old byte, whatever the display format, though
    // m_data still holds the old value.
    if (index == m_nCursor && !m_pending.isEmpty()) return QStringLiteral(" ") + m_pending;
    return FormatByte(m_data[index]);
}

QString CListBinary::FormatByte(uint8_t byte) const {
    switch (m_nDisplayFormat) {
        case 1:
            return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        case 2:
            return QString::number(byte);
        case 3:
            // The byte is taken as a Latin-1 code, so 65 shows as A.
            return QString(QChar(byte));
        default:
            return {};
    }
}

void CListBinary::DrawItem(const ListDrawItem& item) {
    QPainter& painter = *item.pDC;
    const int row = item.itemID;
    for (int column = 0; column < kColumns && column < GetColumnCount(); ++column) {
        const QRect cell = GetCellRect(row, column);
        painter.setPen(Qt::black);
        if (row == 0 || column == 0) {
            painter.fillRect(cell, m_titleBackground);
        } else {
            const int index = (row - 1) * kBytesPerRow + column - 1;
            if (index == m_nCursor) {
                painter.fillRect(cell, hasFocus() ? kCursorFocused : kCursorUnfocused);
                if (hasFocus()) painter.setPen(Qt::white);
            }
            if (index >= m_wValidCount) painter.fillRect(cell, kBeyondValid);
            // The bars go over the fills and under the text; a fill painted later would cover
            // them.
            DrawRangeBars(painter, cell, index);
        }
        // An override gets the pen chosen above as its standard: white on the cursor cell of a
        // focused list, black elsewhere.
        painter.setPen(CellTextColour(row, column, painter.pen().color()));
        painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, GetCellText(row, column));
    }
}

std::pair<int, int> CListBinary::ReaderCurrentCell() const {
    if (m_nCursor < 0) return {-1, -1};
    return {m_nCursor / kBytesPerRow + 1, m_nCursor % kBytesPerRow + 1};
}

// Matches the exact colours DrawItem and DrawRangeBars fill with, so a cell painted in another
// shade would lose its word.
QString CListBinary::StateWordOf(const QColor& colour, ColourUse use) const {
    if (use != ColourUse::Fill) return {};
    if (colour.rgba() == kBeyondValid.rgba()) return ReaderWords::Word(ReaderWords::kOutsideValid);
    if (colour.rgba() == kRangeFrame.rgba()) return ReaderWords::Word(ReaderWords::kMarked);
    return {};
}

// Only the first byte gets a left bar and only the last a right one, so the cells join into one
// frame. QRect's bottom and right are the last pixels inside, so starting at bottom - 2 with
// height 3 ends exactly on the cell's edge.
void CListBinary::DrawRangeBars(QPainter& painter, const QRect& cell, int index) const {
    if (m_nMarkFirst < 0 || index < m_nMarkFirst || index > m_nMarkLast) return;
    if (index == m_nMarkFirst) painter.fillRect(cell.left(), cell.top(), 3, cell.height(), kRangeFrame);
    painter.fillRect(cell.left(), cell.top(), cell.width(), 2, kRangeFrame);
    painter.fillRect(cell.left(), cell.bottom() - 2, cell.width(), 3, kRangeFrame);
    if (index == m_nMarkLast) painter.fillRect(cell.right() - 1, cell.top(), 2, cell.height(), kRangeFrame);
}

void CListBinary::OnClick(int row, int column) {
    const int before = m_nCursor;
    // A click on a label removes the cursor, as does one past the held bytes, through the range
    // check in SetCurCell.
    SetCurCell(row >= 1 && column >= 1 ? (row - 1) * kBytesPerRow + column - 1 : -1);
    if (m_nCursor != before && hasFocus()) CListBinaryAccessible::TellByte(this, m_nCursor, QAccessible::Focus);
    viewport()->update();
}

void CListBinary::focusInEvent(QFocusEvent* event) {
    CListCtrlEx::focusInEvent(event);
    // A cursor set earlier stays where it was. The focus is told below even then, which ChangeTold
    // would not do for an unmoved cursor.
    if (m_nCursor < 0 && m_wLength > 0) m_nCursor = 0;
    CListBinaryAccessible::TellByte(this, m_nCursor, QAccessible::Focus);
}

bool CListBinary::OnKeyDown(int key) {
    ChangeTold([this, key] {
        // Moves are tried first and work in a read-only list; a key that was a move or a clear is
        // not tried as a digit.
        if (!MoveCursor(key) && !m_bReadOnly && m_nCursor >= 0 && !OnClearKey(key)) OnHexKey(key);
        // The label row shifts the byte's row by one. The cursor is tested again because
        // completing the last byte removes it.
        if (m_nCursor >= 0) EnsureVisible(m_nCursor / kBytesPerRow + 1, false);
    });
    return true;
}

// The change runs before this returns, so the pointer SetData captures need only live for that
// call. The readings before it are taken only for a listener, as they cover the whole capacity.
void CListBinary::ChangeTold(const std::function<void()>& change) {
    const int cursorBefore = m_nCursor;
    // A reader reaches no list of a hidden window: one told there would be read out of place.
    const bool listening = IsReaderListening() && isVisible();
    const ByteReadings before = listening ? ReadBytes() : ByteReadings{};
    change();
    if (listening) TellChanges(cursorBefore, before);
    viewport()->update();
}

CListBinary::ByteReadings CListBinary::ReadBytes() {
    ByteReadings readings;
    for (int index = 0; index < kCapacity; ++index) {
        ByteReading& byte = readings[index];
        // Bytes past the length read as empty, so growing from 16 to 20 bytes shows up as a
        // changed text for indexes 16 to 19.
        if (index < m_wLength) byte.text = GetCellText(index / kBytesPerRow + 1, index % kBytesPerRow + 1);
        byte.valid = index < m_wValidCount;
        byte.marked = m_nMarkFirst >= 0 && index >= m_nMarkFirst && index <= m_nMarkLast;
    }
    return readings;
}

void CListBinary::TellChanges(int cursorBefore, const ByteReadings& before) {
    const ByteReadings now = ReadBytes();
    for (int index = 0; index < kCapacity; ++index) {
        if (now[index].text != before[index].text)
            CListBinaryAccessible::TellByte(this, index, QAccessible::NameChanged);
        if (now[index].valid != before[index].valid || now[index].marked != before[index].marked)
            CListBinaryAccessible::TellByte(this, index, QAccessible::DescriptionChanged);
    }
    // Told after the changed texts: when a second digit completes byte 4, the reader gets its new
    // name and then the focus on byte 5.
    if (m_nCursor != cursorBefore && hasFocus()) CListBinaryAccessible::TellByte(this, m_nCursor, QAccessible::Focus);
}

// Answers true for a handled move even where the cursor is already at the end, so that OnKeyDown
// does not go on to edit. Targets stay within the held bytes: with 30 bytes, Down from 20 goes to
// 29 and Up from 5 to 0.
bool CListBinary::MoveCursor(int key) {
    if (m_wLength == 0) return false;
    const int last = m_wLength - 1;
    // Without a cursor, a move starts from the first byte.
    if (m_nCursor < 0 && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right)) {
        m_nCursor = 0;
        return true;
    }
    int target;
    switch (key) {
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = last;
            break;
        case Qt::Key_Up:
            target = std::max(m_nCursor - kBytesPerRow, 0);
            break;
        case Qt::Key_Left:
            target = std::max(m_nCursor - 1, 0);
            break;
        case Qt::Key_Down:
            target = std::min(m_nCursor + kBytesPerRow, last);
            break;
        case Qt::Key_Right:
            target = std::min(m_nCursor + 1, last);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_nCursor < 0) return false;
            // With 16 or more valid bytes Enter goes down a row, with fewer it goes one byte
            // right.
            return MoveCursor(m_wValidCount >= kBytesPerRow ? Qt::Key_Down : Qt::Key_Right);
        default:
            return false;
    }
    // Has to come before the cursor moves, since the digit is stored at m_nCursor.
    StorePendingDigit();
    m_nCursor = target;
    return true;
}

bool CListBinary::OnClearKey(int key) {
    if (key != Qt::Key_Backspace && key != Qt::Key_Delete) return false;
    // The cursor stays on the zeroed byte. OnKeyDown has already made sure there is a cursor,
    // which this index needs.
    m_data[m_nCursor] = 0;
    m_pending.clear();
    return true;
}

// Answers true only when a byte is completed. Typing 3 and then F first leaves the byte alone with
// 3 pending, then stores 63 and moves on; after the last byte the cursor is removed, so further
// digits do nothing.
bool CListBinary::OnHexKey(int key) {
    const int digit = HexDigitOf(key);
    if (digit < 0) return false;
    m_pending.append(QString::number(digit, 16).toUpper());
    if (m_pending.size() < 2) return false;
    m_data[m_nCursor] = static_cast<uint8_t>(m_pending.toUInt(nullptr, 16));
    m_pending.clear();
    m_nCursor = m_nCursor + 1 < m_wLength ? m_nCursor + 1 : -1;
    return true;
}

void CListBinary::StorePendingDigit() {
    // A lone digit becomes the whole byte: 7 is stored as 07, and the old high digit is lost.
    if (m_pending.size() == 1) m_data[m_nCursor] = static_cast<uint8_t>(m_pending.toUInt(nullptr, 16));
    m_pending.clear();
}

// Qt numbers the digit keys and the letter keys in sequence, and a letter has one key code with or
// without Shift, so B gives 11 in either case.
int CListBinary::HexDigitOf(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key - Qt::Key_0;
    if (key >= Qt::Key_A && key <= Qt::Key_F) return 10 + key - Qt::Key_A;
    return -1;
}
