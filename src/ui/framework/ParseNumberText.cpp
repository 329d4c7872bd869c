#include "ui/framework/ParseNumberText.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

int ParseNumberText(const QString& text, bool hexadecimal) {
    // strtol reads only ASCII digits, signs and blanks, and stops at anything else; a
    // non-Latin-1 character becomes '?' here and ends the number just the same.
    const QByteArray bytes = text.toLatin1();
    const char* begin = bytes.constData();
    char* end = nullptr;
    errno = 0;
    // long is 64 bits here: clamp to the 32-bit limits a 32-bit long would have saturated at.
    const long long value = std::strtoll(begin, &end, hexadecimal ? 16 : 10);
    if (end != begin + bytes.size()) return -1;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int>(value);
}
