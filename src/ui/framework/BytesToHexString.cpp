/*
 * Turns bytes into hexadecimal text through a digit table.
 */
#include "ui/framework/BytesToHexString.h"

QString BytesToHexString(const uint8_t* bytes, int length) {
    QString text;
    if (bytes == nullptr || length <= 0) return text;
    static const char kDigits[] = "0123456789ABCDEF";
    text.reserve(length * 2);
    for (int i = 0; i < length; ++i) {
        // High half first: 0x3F gives "3", then "F".
        text += QChar(kDigits[bytes[i] >> 4]);
        text += QChar(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}
