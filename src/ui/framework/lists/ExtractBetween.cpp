/*
 * Cuts out a marked value and tells where to search on: brackets around ab in "[ab]c" give ab and
 * 4.
 */
#include "ui/framework/lists/ExtractBetween.h"

int ExtractBetween(const QString& open, const QString& close, const QString& text, QString& value) {
    const qsizetype openAt = text.indexOf(open);
    if (openAt < 0) return 0;
    const qsizetype valueAt = openAt + open.size();
    const qsizetype closeAt = text.indexOf(close, valueAt + 1);
    if (closeAt < 0) return 0;
    value = text.mid(valueAt, closeAt - valueAt);
    return static_cast<int>(closeAt + close.size());
}
