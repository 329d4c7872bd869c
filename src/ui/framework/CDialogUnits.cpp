/*
 * Measures the font once in the constructor, then scales by the two base values.
 */
#include "ui/framework/CDialogUnits.h"

#include <QFontMetrics>

namespace {

// Rounds halves away from zero: 7 units at base 6 give (42 + 2) / 4 = 11, and -7 give -11.
int MulDivRounded(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace

CDialogUnits::CDialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    static const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Average width of the 52 letters, rounded: an advance of 338 gives 13, then 14 / 2 = 7.
    m_baseX = (metrics.horizontalAdvance(kAlphabet) / 26 + 1) / 2;
    m_baseY = metrics.height();
}

int CDialogUnits::X(int dialogUnits) const { return MulDivRounded(dialogUnits, m_baseX, 4); }

int CDialogUnits::Y(int dialogUnits) const { return MulDivRounded(dialogUnits, m_baseY, 8); }

QRect CDialogUnits::ToPixels(int x, int y, int width, int height) const {
    return QRect(X(x), Y(y), X(width), Y(height));
}
