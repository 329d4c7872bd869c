/*
 * Splits the text at its dots and reads the parts into a local array, copied to the caller once
 * all four have passed, so a failure leaves out untouched.
 */
#include "ui/framework/ParseIpv4Address.h"

#include <QStringList>

namespace {

bool ParsePart(const QString& part, uint8_t* value) {
    if (part.isEmpty()) return false;
    int number = 0;
    for (QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        number = number * 10 + (c.unicode() - '0');
        // Tested after each digit, so a long run of digits cannot overflow the int: "256" fails at
        // 25 * 10 + 6.
        if (number > 255) return false;
    }
    *value = static_cast<uint8_t>(number);
    return true;
}

}  // namespace

bool ParseIpv4Address(const QString& text, uint8_t* out, uint8_t outSize) {
    if (out == nullptr || outSize < 4) return false;
    // Empty parts are kept: "1..2.3" gives four parts and fails on the second.
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4) return false;
    uint8_t bytes[4] = {};
    for (int i = 0; i < 4; ++i)
        if (!ParsePart(parts[i], &bytes[i])) return false;
    for (int i = 0; i < 4; ++i) out[i] = bytes[i];
    return true;
}

QString Ipv4AddressText(const uint8_t* bytes) {
    return QStringLiteral("%1.%2.%3.%4").arg(bytes[0]).arg(bytes[1]).arg(bytes[2]).arg(bytes[3]);
}
