#pragma once

#include <QString>
#include <Qt>

class QFontMetrics;

// The text as it fits the width in the font: whole when it fits, otherwise shortened with an
// ellipsis where the mode says. QFontMetrics::elidedText alone can return a text a few pixels
// wider than asked (it measures ligatures such as "fi" apart), so a shortened text is shortened
// again until the font measures it within the width. Empty when not even the ellipsis fits.
QString ElideToWidth(const QFontMetrics& metrics, const QString& text, Qt::TextElideMode mode, int width);
