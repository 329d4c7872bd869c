/*
 * Paints list rows whose cells show on, off, forced and error states, and gives the word a screen
 * reader speaks for a state colour. A small state number is turned into fill, frame and text
 * colours by one table, which the boxes use directly and the round marks use with the gaps filled
 * in. The drawing helpers leave the painter's pen in the state's text colour, so a caller draws
 * its label straight after the shape and then resets the pen. Cells of numbered bits go through
 * the same path, one box per bit.
 */
#include "ui/framework/lists/COwnerDrw_List.h"

#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "ui/framework/reader/ReaderWords.h"

namespace {

constexpr int kWorkSquare = 256;
// The pen straddles the outline it draws, so DrawCircle insets the shape by 4, half this width, to
// keep the whole stroke inside the work square.
constexpr int kWorkPenWidth = 8;
constexpr int kCornerDiameter = 100;

// An invalid frame colour also means none; MarkLook replaces both gaps, so DrawCircle can use fill
// and frame unchecked.
struct StateLook {
    QColor fill;  // invalid: none
    QColor frame;
    QColor text;
};

// Bit 0 is an independent flag, masked off here and drawn by the callers as a red frame. State 19,
// for example, takes the colours of 18 and gets the red frame on top.
StateLook BoxLook(uint8_t state) {
    switch (state & ~1u) {
        case 2:
            return {COwnerDrw_List::kStateGreen, QColor(), Qt::white};
        case 16:
            return {COwnerDrw_List::kForced, COwnerDrw_List::kStateBlue, Qt::black};
        case 18:
            return {COwnerDrw_List::kForcedOn, COwnerDrw_List::kStateBlue, Qt::white};
        case 8:
        case 24:
            return {QColor(), COwnerDrw_List::kGrey, COwnerDrw_List::kGrey};
        default:
            return {QColor(), COwnerDrw_List::kGrey, Qt::black};
    }
}

// The round mark's look: the box's, with a filled face (grey for 8 and 24, else white where the
// box has none) and a frame of the fill's colour where the box has none.
StateLook MarkLook(uint8_t state) {
    StateLook look = BoxLook(state);
    const uint8_t kind = state & ~1u;
    if (!look.fill.isValid())
        look.fill = (kind == 8 || kind == 24) ? COwnerDrw_List::kGrey : QColor(Qt::white);
    if (!look.frame.isValid()) look.frame = look.fill;
    return look;
}

// The centre of a rectangle as Windows computes it, the right and bottom edges exclusive.
QPoint MidPoint(const QRect& rect) {
    // Uses left plus width because QRect::right() is one less than that sum. With left 10 and
    // width 5 the result is 25 / 2 = 12.
    return {(2 * rect.left() + rect.width()) / 2, (2 * rect.top() + rect.height()) / 2};
}

// A one-pixel frame just inside the rectangle, as a GDI frame brush draws it.
void FrameRect(QPainter& painter, const QRect& rect, const QColor& colour) {
    painter.save();
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen makes drawRect cover one pixel more than the rectangle's size each way, so
    // the size is cut by one to stay inside.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

}  // namespace

COwnerDrw_List::COwnerDrw_List(QWidget* parent) : CListCtrl_Base(parent) {
    SetOwnerDraw(true);
}

void COwnerDrw_List::DrawItem(const ListDrawItem& item) {
    QPainter& painter = *item.pDC;
    for (int column = 0; column < GetColumnCount(); ++column) {
        QRect cell = GetCellRect(item.itemID, column);
        if (item.itemID == m_nHighlightRow) painter.fillRect(cell, kHighlightRow);
        // Widened only after the highlight fill, so the fill keeps to the real cell while the
        // centred text moves slightly left.
        if (column == 0) cell.setLeft(cell.left() - 5);
        painter.setPen(Qt::black);
        DrawCellText(painter, cell, Qt::AlignCenter, GetItemText(item.itemID, column));
    }
}

void COwnerDrw_List::FillCellByState(const ListDrawItem& item, const QRect& rect, uint8_t state) {
    QPainter& painter = *item.pDC;
    const StateLook look = BoxLook(state);
    if (look.fill.isValid()) painter.fillRect(rect, look.fill);
    if (look.frame.isValid()) FrameRect(painter, rect, look.frame);
    // Drawn last so that red covers the state's own frame on the same pixels.
    if (state & 1u) FrameRect(painter, rect, kStateRed);
    painter.setPen(look.text);
}

QRect COwnerDrw_List::DrawStateBox(const ListDrawItem& item, const QRect& cell, uint8_t state) {
    const int height = item.pDC->fontMetrics().size(Qt::TextSingleLine, QStringLiteral("123")).height() + 4;
    QRect box(cell.left(), cell.top(), cell.width(), height);
    // Takes back 2 of the 4 pixels added above: a text height of 16 gives 20, then a box 18 high
    // and 8 narrower than the cell.
    box.adjust(4, 1, -4, -1);
    box.moveTo(MidPoint(cell).x() - box.width() / 2, MidPoint(cell).y() - box.height() / 2);
    FillCellByState(item, box, state);
    return box;
}

QRect COwnerDrw_List::DrawBitMark(const ListDrawItem& item, const QRect& cell, uint8_t state) {
    const int height =
        item.pDC->fontMetrics().size(Qt::TextSingleLine, QStringLiteral("LIST_STRING_1BITLEN")).height() + 2;
    QRect mark(cell.left(), cell.top(), cell.width(), height);
    // Trims the width to about the height. A 61 by 18 strip gives side 21 and a mark 19 wide; a
    // cell narrower than the height gives a negative side, which widens the mark beyond the cell.
    const int side = (mark.width() - mark.height()) / 2;
    mark.adjust(side, 0, -side, 0);
    mark.moveTo(MidPoint(cell).x() - mark.width() / 2, MidPoint(cell).y() - (mark.height() / 2 - 1));
    DrawCircle(item, mark, state);
    return mark;
}

void COwnerDrw_List::DrawCircle(const ListDrawItem& item, const QRect& rect, uint8_t state) {
    const StateLook look = MarkLook(state);
    // A reader learns the mark's colours from a plain box; the drawn picture keeps none.
    if (IsDrawingForReader()) {
        item.pDC->fillRect(rect, QBrush(look.fill, kReaderMarkPattern));
        if (state & 1u) FrameRect(*item.pDC, rect, kStateRed);
        item.pDC->setPen(look.text);
        return;
    }
    // Drawn large and shrunk smoothly; the work square starts transparent, so only the mark
    // reaches the list.
    QImage work(kWorkSquare, kWorkSquare, QImage::Format_ARGB32_Premultiplied);
    work.fill(Qt::transparent);
    {
        QPainter painter(&work);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(look.fill);
        painter.setPen(QPen((state & 1u) ? kStateRed : look.frame, kWorkPenWidth));
        const QRectF shape = QRectF(0, 0, kWorkSquare, kWorkSquare).adjusted(4, 4, -4, -4);
        // Nearly square targets get an ellipse, others a rounded box. The shape is always drawn
        // square and stretched to the target by drawImage, so its corners stretch too.
        if (std::abs(rect.width() - rect.height()) >= 5) {
            painter.drawRoundedRect(shape, kCornerDiameter / 2.0, kCornerDiameter / 2.0);
        } else {
            painter.drawEllipse(shape);
        }
    }
    QPainter& painter = *item.pDC;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect, work);
    painter.restore();
    // Set after restore(), which would otherwise bring back the earlier pen and lose the label
    // colour.
    painter.setPen(look.text);
}

QString COwnerDrw_List::StateWordOf(const QColor& colour, ColourUse use) const {
    // Texts are drawn white or grey on the boxes whose fills say it already.
    if (use == ColourUse::Text) return {};
    const QRgb rgb = colour.rgba();
    const bool on = rgb == kStateGreen.rgba() || rgb == kForcedOn.rgba();
    // A mark has just two words: the two "on" fills give one, and every other colour gives the
    // other.
    if (use == ColourUse::Mark) return ReaderWords::Word(on ? ReaderWords::kForcedOn : ReaderWords::kForcedOff);
    if (on) return ReaderWords::Word(ReaderWords::kOn);
    if (rgb == kStateRed.rgba()) return ReaderWords::Word(ReaderWords::kError);
    // The light blue box is the cell under the pointer.
    return {};
}

// Splits the cell into equal whole-pixel slots, leaving any remainder at the right, and shifts
// even slots by 5 in cells at least 400 wide. With width 400 and 16 slots, index 2 starts at 55
// and index 3 at 75.
int COwnerDrw_List::GetSubCellX(const QRect& cell, int count, int index) {
    if (count <= 0) return cell.left();
    const int x = cell.left() + (cell.width() / count) * index;
    return (cell.width() >= 400 && index % 2 == 0) ? x + 5 : x;
}

// The low 16 bits of the byte count set how many bits are shown. Two bytes fill one line of 16;
// four bytes make two lines, with bits 16 to 31 on the lower one.
void COwnerDrw_List::DrawNumberCell(const ListDrawItem& item, const QRect& cell, const ListCellArea& source,
                                    uint32_t word) {
    QPainter& painter = *item.pDC;
    const int bytes = static_cast<int>(source.dwByteCount & 0xFFFFu);
    const bool twoLines = bytes > 2;
    const int subHeight = twoLines ? cell.height() - cell.height() / 2 : cell.height();
    const int positionsPerLine = (twoLines ? bytes / 2 : bytes) * 8;
    m_digitExtent = painter.fontMetrics().size(Qt::TextSingleLine, QStringLiteral("123"));
    for (int bit = 0; bit < bytes * 8; ++bit) {
        const int top = bit >= 16 ? cell.top() + subHeight : cell.top();
        const QRect sub(GetSubCellX(cell, positionsPerLine, bit % 16), top, m_digitExtent.width(), subHeight);
        // Must come before the number, since it paints the box beneath it and sets the pen the
        // number is drawn with.
        DrawBitCell(item, sub, bit, source, word);
        painter.drawText(sub, Qt::AlignCenter | Qt::TextSingleLine, QString::number(bit));
        painter.setPen(Qt::black);
    }
}

void COwnerDrw_List::DrawBitCell(const ListDrawItem& item, const QRect& rect, int bitIndex,
                                 const ListCellArea& source, uint32_t) {
    // Bits count from the top of each byte: bit 10 is mask 0x20 of byte 1. A null buffer shows
    // every bit as off; otherwise it must hold all the bytes counted by DrawNumberCell.
    const bool set =
        source.pBytes != nullptr && (source.pBytes[bitIndex / 8] & (0x80u >> (bitIndex % 8))) != 0;
    DrawStateBox(item, rect, set ? 2 : 0);
}
