/*
 * Checks a text for ASCII digits, so other scripts' digits fail.
 */
#include "ui/iolink/isdu/IsDecimalDigits.h"

#include <algorithm>

bool IsDecimalDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
