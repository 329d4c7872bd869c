/*
 * Turns the held unit code and number into the texts of a label column and a value column and
 * draws them. DrawItem and CellToolTip both take their text from CellText and its rectangle from
 * TextRect, so a tool tip is judged by the same room the drawing uses. Labels show even without a
 * unit, while values stay empty as long as the unit code is 0.
 */
#include "ui/pages/CUnitPosList.h"

#include <QPainter>

#include "data/units/UnitIdWord.h"
#include "ui/framework/RunMode.h"
#include "ui/texts/LoadStringById.h"
#include "ui/units/UnitCatalogue.h"

namespace {

// Text ids by row; the order must match the cases in RowValue and the row given by
// kProcessDataRow.
constexpr unsigned kRowLabelIds[CUnitinfoList::kRowCount] = {229, 230, 231, 232, 233, 117};
constexpr int kProcessDataRow = 4;
constexpr int kLabelWiden = 5;
constexpr int kTextShift = 15;

QString CurrentText(const CUIDataCnv& displays, uint32_t code) {
    // Factory mode shows two ranges, minimum to maximum, in place of the single expected current.
    if (GetRunMode() == kRunModeFactory) {
        const ExpectedPowFactory figures = displays.GetUnitExpectedPowFactory(code);
        return QString::asprintf("PS(%d-%d) PO(%d-%d)", figures.psMin, figures.psMax, figures.poMin,
                                 figures.poMax);
    }
    // Padded to three places without decimals, so 45 gives " 45 mA".
    return QString::asprintf("%3.0f mA", displays.GetUnitExpectedPow(code));
}

}  // namespace

QString CUnitPosList::RowLabel(int row) const {
    if (row < 0 || row >= kRowCount) return {};
    QString label;
    LoadStringById(label, kRowLabelIds[row]);
    if (row == kProcessDataRow) label += QStringLiteral("(byte)");
    return label;
}

QString CUnitPosList::RowValue(int row) const {
    const uint32_t code = UnitCode();
    if (code == 0) return {};
    switch (row) {
        case 0:
            return QString::asprintf("%2d", UnitNumber());
        case 1:
            return QString::fromUtf8(GetUnitCatalogueEntry(code).model);
        case 2:
            return MakeUnitTitle(code);
        case 3:
            return GetUnitCatalogueEntry(code).connector;
        case 4: {
            uint16_t inputs = 0;
            uint16_t outputs = 0;
            GetUnitIoSize(UnitIdWord(code), inputs, outputs);
            return QString::asprintf("IN : %2d , OUT : %2d", inputs, outputs);
        }
        case 5:
            return CurrentText(Displays(), code);
        default:
            return {};
    }
}

// The rectangle a cell's text is drawn in: a little in from the cell's left edge.
QRect CUnitPosList::TextRect(int row, int column) const {
    QRect cell = GetCellRect(row, column);
    // The label's text thus starts 10 pixels in from its cell's left edge (-5 + 15), the value's
    // 15; the right edges stay put.
    if (column == 0) cell.setLeft(cell.left() - kLabelWiden);
    return cell.adjusted(kTextShift, 0, 0, 0);
}

QString CUnitPosList::CellText(int row, int column) const {
    if (column == 0) return RowLabel(row);
    return UnitCode() == 0 ? QString() : RowValue(row);
}

QString CUnitPosList::CellToolTip(int row, int column) const {
    const QString text = CellText(row, column);
    // An empty answer means no tip; a text exactly as wide as its room counts as fitting.
    return fontMetrics().horizontalAdvance(text) > TextRect(row, column).width() ? text : QString();
}

void CUnitPosList::DrawItem(const ListDrawItem& item) {
    QPainter& painter = *item.pDC;
    QRect label = GetCellRect(item.itemID, 0);
    // The fill is widened as in TextRect but not shifted, so the green reaches 15 pixels left of
    // the label's text.
    label.setLeft(label.left() - kLabelWiden);
    painter.fillRect(label, kLabelFill);
    painter.setPen(Qt::black);
    for (int column = 0; column < 2; ++column)
        DrawCellText(painter, TextRect(item.itemID, column), Qt::AlignLeft | Qt::AlignVCenter,
                     CellText(item.itemID, column));
}
