/*
 * Draws one row of numbered cells under a heading and turns mouse and key input into toggle
 * reports. The widget does not change a tick itself: Toggle calls onToggle, and a cell looks
 * different only after SetMask stores new bits. Every paint rebuilds the hit areas that the mouse
 * handlers and the screen reader interface search, so a point finds no cell before the first
 * paint. The channel count decides which byte holds which channel, so SetChannelCount comes before
 * SetMask.
 */
#include "ui/dialogs/CSelectCHList.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/dialogs/CSelectCHListAccessible.h"
#include "ui/framework/CDialogInputFilter.h"
#include "ui/framework/reader/TellReader.h"

namespace {

const QColor kHeadingColour(167, 219, 162);
const QColor kSelectedColour(0, 176, 107);
const QColor kHoverFrameColour(0, 120, 215);
const QColor kHoverFillColour(205, 230, 247);
const QColor kSelectedHoverColour(4, 192, 133);
const QColor kGreyColour(225, 225, 225);

// The two bits combine by OR, so a selected cell under the pointer has state 0x12 and its own look
// in FillByState.
constexpr uint8_t kStateSet = 2;
constexpr uint8_t kStateHover = 0x10;
constexpr int kCellsPerLine = 16;

// The x of sub-cell i of n across the cell; the even ones of a wide cell move 5 pixels right.
int SubCellX(const QRect& cell, int count, int index) {
    // The step is a whole number of pixels: a row 485 wide with 16 cells steps by 30, so from the
    // left edge cell 1 starts at 30 and cell 2 at 65, the extra 5 included.
    const int x = cell.left() + (cell.width() / count) * index;
    return cell.width() >= 400 && index % 2 == 0 ? x + 5 : x;
}

// Fills the box by the state's look and answers the colour of the text drawn on it.
QColor FillByState(QPainter& painter, const QRect& box, uint8_t state) {
    QColor fill;
    QColor frame = kGreyColour;
    QColor text = Qt::black;
    switch (state) {
        case kStateSet:
            fill = kSelectedColour;
            frame = QColor();
            text = Qt::white;
            break;
        case kStateHover:
            fill = kHoverFillColour;
            frame = kHoverFrameColour;
            break;
        case kStateSet | kStateHover:
            fill = kSelectedHoverColour;
            frame = kHoverFrameColour;
            text = Qt::white;
            break;
        default:
            break;
    }
    if (fill.isValid()) painter.fillRect(box, fill);
    if (frame.isValid()) {
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen paints one pixel beyond the rectangle's width and height,
        // so the box is shrunk to keep the frame inside it.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
    return text;
}

}  // namespace

CSelectCHList::CSelectCHList(QWidget* parent) : QWidget(parent) {
    // Qt keeps a factory once however many lists install it.
    QAccessible::installFactory(&CSelectCHListAccessible::Factory);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setProperty(CDialogInputFilter::kTakesSpaceProperty, true);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

void CSelectCHList::SetChannelCount(int count) {
    const int channels = std::clamp(count, 0, kMaxBitBytes * 8);
    // Whole bytes only: 12 channels give (12 + 7) / 8 = 2 bytes and thus 16 cells.
    m_nBitBytes = (channels + 7) / 8;
    // A smaller count pulls the cursor back to the last cell. The inner max keeps the upper bound
    // at 0 for an empty list, since std::clamp needs a low bound not above the high one.
    m_nCursorChannel = std::clamp(m_nCursorChannel, 0, std::max(CellCount() - 1, 0));
    update();
}

void CSelectCHList::SetMask(uint32_t mask) {
    // The lowest mask byte goes into the last byte in use: with 2 bytes, mask 0x0102 is stored as
    // 0x01, 0x02, which IsChannelSet reads as channels 8 and 1. Mask bits above the bytes in use
    // are dropped.
    for (int i = m_nBitBytes - 1; i >= 0; --i) {
        m_bitBytes[static_cast<size_t>(i)] = static_cast<uint8_t>(mask & 0xFF);
        mask >>= 8;
    }
    update();
}

void CSelectCHList::SetHoverChannel(uint8_t channel) {
    if (channel == m_byHoverChannel) return;
    m_byHoverChannel = channel;
    update();
}

void CSelectCHList::SetHeading(const QString& heading) {
    m_strHeading = heading;
    update();
}

int CSelectCHList::HeadingHeight() const { return fontMetrics().height() + 8; }

QRect CSelectCHList::RowRect() const {
    return QRect(1, 1 + HeadingHeight(), static_cast<int>((width() - 2) * 0.95), kRowHeight);
}

bool CSelectCHList::IsChannelSet(int channel) const {
    // Undoes the byte order of SetMask. The channel must lie from 0 to CellCount() - 1, or the
    // index leaves the bytes in use.
    const int byte = m_nBitBytes - 1 - channel / 8;
    return (m_bitBytes[static_cast<size_t>(byte)] & (1u << (channel % 8))) != 0;
}

void CSelectCHList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(kGreyColour);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    DrawHeading(painter);
    DrawItem(painter, RowRect());
}

void CSelectCHList::DrawHeading(QPainter& painter) {
    const QRect heading(1, 1, RowRect().width(), HeadingHeight());
    painter.fillRect(heading.adjusted(1, 1, -3, -2), kHeadingColour);
    painter.setPen(Qt::black);
    painter.drawText(heading, Qt::AlignCenter | Qt::TextSingleLine, m_strHeading);
}

// The row's cells in the bit-row layout, their hit areas recorded as they are drawn.
void CSelectCHList::DrawItem(QPainter& painter, const QRect& label) {
    m_hitAreas.clear();
    const int channels = m_nBitBytes * 8;
    const bool twoLines = channels > kCellsPerLine;
    // Two lines share the row height, an odd pixel going to the cell: 90 gives 45 each. Channel 20
    // then stands in column 4 of the second line.
    const int cellHeight = twoLines ? label.height() - label.height() / 2 : label.height();
    const int perLine = std::min(channels, kCellsPerLine);
    const int cellWidth = painter.fontMetrics().horizontalAdvance(QStringLiteral("123"));
    for (int channel = 0; channel < channels; ++channel) {
        const int top = label.top() + (channel >= kCellsPerLine ? cellHeight : 0);
        const QRect cell(SubCellX(label, perLine, channel % kCellsPerLine), top, cellWidth, cellHeight);
        DrawBitCell(painter, cell, channel);
        painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, QString::number(channel));
    }
}

// One cell as a state box; leaves the pen in the colour of the cell's number.
void CSelectCHList::DrawBitCell(QPainter& painter, const QRect& cell, int channel) {
    uint8_t state = 0;
    if (channel == m_byHoverChannel) state |= kStateHover;
    if (IsChannelSet(channel)) state |= kStateSet;
    const int boxHeight = painter.fontMetrics().height() + 4;
    QRect box = QRect(cell.left(), cell.top(), cell.width(), boxHeight).adjusted(4, 1, -4, -1);
    box.moveTo(cell.center().x() - box.width() / 2, cell.center().y() - box.height() / 2);
    painter.setPen(FillByState(painter, box, state));
    if (channel == m_nCursorChannel && hasFocus()) {
        QPen focusPen(Qt::black, 1, Qt::DotLine);
        // The number is drawn after this with the pen set above, so the focus frame must not leave
        // its own pen behind.
        painter.save();
        painter.setPen(focusPen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(-2, -2, 1, 1));
        painter.restore();
    }
    m_hitAreas.push_back({cell, channel});
}

int CSelectCHList::ChannelAt(const QPoint& point) const {
    for (const HitArea& area : m_hitAreas)
        if (area.rect.contains(point)) return area.channel;
    return -1;
}

void CSelectCHList::mouseMoveEvent(QMouseEvent* event) {
    const int channel = ChannelAt(event->position().toPoint());
    const uint8_t hover = channel < 0 ? kNoChannel : static_cast<uint8_t>(channel);
    if (hover == kNoChannel)
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
    SetHoverChannel(hover);
}

void CSelectCHList::leaveEvent(QEvent*) {
    unsetCursor();
    SetHoverChannel(kNoChannel);
}

void CSelectCHList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int channel = ChannelAt(event->position().toPoint());
    if (channel < 0) return;
    // The cursor moves first, so a reader hears of the focused cell before its changed state.
    MoveCursor(channel);
    Toggle(channel);
}

void CSelectCHList::keyPressEvent(QKeyEvent* event) {
    const bool twoLines = CellCount() > kCellsPerLine;
    int channel = m_nCursorChannel;
    switch (event->key()) {
        case Qt::Key_Left: --channel; break;
        case Qt::Key_Right: ++channel; break;
        case Qt::Key_Up: channel -= twoLines ? kCellsPerLine : 0; break;
        case Qt::Key_Down: channel += twoLines ? kCellsPerLine : 0; break;
        case Qt::Key_Home: channel = 0; break;
        case Qt::Key_End: channel = CellCount() - 1; break;
        case Qt::Key_Space: Toggle(m_nCursorChannel); return;
        default: QWidget::keyPressEvent(event); return;
    }
    // A step off the cells is dropped, not clamped: with 24 cells, Down from channel 10 asks for
    // 26 and the cursor stays at 10.
    if (channel >= 0 && channel < CellCount()) MoveCursor(channel);
}

void CSelectCHList::MoveCursor(int channel) {
    if (channel == m_nCursorChannel) return;
    m_nCursorChannel = channel;
    update();
    if (hasFocus() && IsReaderListening()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(channel);
        TellReader(focus);
    }
}

void CSelectCHList::Toggle(int channel) {
    // The callback runs before the reader is told, so a reader that then asks for the state gets
    // what the callback left in the mask.
    if (onToggle) onToggle(channel);
    if (IsReaderListening()) {
        QAccessible::State changed;
        // Names the state that changed, not its new value, so it is true for an untick too.
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        event.setChild(channel);
        TellReader(event);
    }
}

void CSelectCHList::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void CSelectCHList::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}
