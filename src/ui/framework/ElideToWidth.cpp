/*
 * Shortens a text by measuring each result and asking for one pixel less until it fits.
 */
#include "ui/framework/ElideToWidth.h"

#include <QFontMetrics>

QString ElideToWidth(const QFontMetrics& metrics, const QString& text, Qt::TextElideMode mode, int width) {
    if (metrics.horizontalAdvance(text) <= width) return text;
    // For a text that did not fit, a width of zero or less skips the loop and gives an empty text.
    for (int asked = width; asked > 0; --asked) {
        const QString shown = metrics.elidedText(text, mode, asked);
        if (metrics.horizontalAdvance(shown) <= width) return shown;
    }
    return QString();
}
