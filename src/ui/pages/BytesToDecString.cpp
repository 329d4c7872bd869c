/*
 * Joins bytes into decimal text: 7 and 255 give "007 255 ", closing blank included.
 */
#include "ui/pages/BytesToDecString.h"

QString BytesToDecString(const uint8_t* bytes, int count) {
    QString text;
    if (bytes == nullptr) return text;
    for (int i = 0; i < count; ++i) text += QStringLiteral("%1 ").arg(bytes[i], 3, 10, QLatin1Char('0'));
    return text;
}
