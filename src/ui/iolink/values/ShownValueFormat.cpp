#include "ui/iolink/values/ShownValueFormat.h"

#include <algorithm>
#include <string>

#include "ui/iolink/values/CLocaleNumber.h"

namespace {

std::string Utf8(const QString& text) {
    return text.toStdString();
}

// A tail of at most two decimal digits.
bool IsShortDigitTail(const QString& tail) {
    if (tail.size() > 2) return false;
    return std::all_of(tail.begin(), tail.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString HexText(uint64_t value, const QString& width) {
    QString digits = QString::number(value, 16).toUpper();
    const int wanted = width.isEmpty() ? 0 : width.toInt();
    // printf pads with zeros only when the width starts with one.
    const QChar pad = width.startsWith(u'0') ? u'0' : u' ';
    return QStringLiteral("0x") + digits.rightJustified(wanted, pad);
}

// The bits a "Bin" or "Hex" row shows: a signed integer's value as two's complement of its
// length; any other value must be an unsigned decimal number.
bool ReadBits(const std::string& text, const ShownType& type, uint64_t& bits) {
    int64_t number = 0;
    if (type.IsSigned() && type.bitLength > 0 && CLocaleNumber::ReadWholeSigned(text, number)) {
        bits = type.Bits(static_cast<uint64_t>(number));
        return true;
    }
    return CLocaleNumber::ReadWholeUnsigned(text, bits);
}

// A whole number of 64 bits, signed or not, in decimal: exact where a real number is not.
bool WholeNumberText(const std::string& text, QString& out) {
    int64_t whole = 0;
    uint64_t wholeUnsigned = 0;
    if (CLocaleNumber::ReadWholeSigned(text, whole))
        out = QString::number(whole);
    else if (CLocaleNumber::ReadWholeUnsigned(text, wholeUnsigned))
        out = QString::number(wholeUnsigned);
    else
        return false;
    return true;
}

}  // namespace

namespace ShownValueFormat {

bool Scaled(const QString& value, const QString& offset, const QString& gradient, QString& out) {
    long double number = 0;
    long double factor = 1;
    long double shift = 0;
    const bool readable = CLocaleNumber::ReadWholeReal(Utf8(value), number) &&
                          (gradient.isEmpty() || CLocaleNumber::ReadWholeReal(Utf8(gradient), factor)) &&
                          (offset.isEmpty() || CLocaleNumber::ReadWholeReal(Utf8(offset), shift));
    if ((gradient.isEmpty() && offset.isEmpty()) || !readable) {
        out = value;
        return false;
    }
    out = QString::fromStdString(CLocaleNumber::FormatFixed(number * factor + shift, 6));
    return true;
}

void ByType(const QString& value, IoddTypeCode typeCode, QString& out) {
    const std::string text = Utf8(value);
    out = value;
    if (typeCode == IoddType::kBooleanT) {
        uint64_t number = 0;
        if (CLocaleNumber::ReadLeadingUnsigned(text, number)) out = number != 0 ? "true" : "false";
    } else if (typeCode == IoddType::kIntegerT) {
        int64_t number = 0;
        if (CLocaleNumber::ReadLeadingSigned(text, number))
            out = QString::fromStdString(CLocaleNumber::FormatInteger(number));
    } else if (typeCode == IoddType::kUIntegerT) {
        uint64_t number = 0;
        if (CLocaleNumber::ReadLeadingUnsigned(text, number))
            out = QString::fromStdString(CLocaleNumber::FormatUnsigned(number));
    } else if (typeCode == IoddType::kFloat32T) {
        long double number = 0;
        if (CLocaleNumber::ReadLeadingReal(text, number))
            out = QString::fromStdString(CLocaleNumber::FormatFixed(number, 6));
    }
}

bool ByDisplayFormat(const QString& value, const QString& displayFormat, QString& out, ShownType type) {
    out = value;
    if (displayFormat.isEmpty() || value.isEmpty()) return false;
    const std::string text = Utf8(value);
    // printf would read its width or precision from what follows the format's first three letters.
    const QString tail = displayFormat.mid(3);
    if (displayFormat.contains(u"Bin")) {
        uint64_t bits = 0;
        if (!ReadBits(text, type, bits)) return false;
        // Every bit of the length; of a value of unknown length, whole octets.
        const qsizetype digits = QString::number(bits, 2).size();
        const qsizetype shown =
            type.bitLength > 0 ? type.bitLength : std::max<qsizetype>(8, (digits + 7) / 8 * 8);
        out = QStringLiteral("0b") + QString::number(bits, 2).rightJustified(shown, u'0');
        return true;
    }
    if (displayFormat.contains(u"Hex")) {
        uint64_t bits = 0;
        if (!IsShortDigitTail(tail) || !ReadBits(text, type, bits)) return false;
        out = HexText(bits, tail);
        return true;
    }
    if (!displayFormat.contains(u"Dec")) return true;
    if (!displayFormat.contains(u"Dec.") && WholeNumberText(text, out)) return true;
    long double number = 0;
    if (!CLocaleNumber::ReadWholeReal(text, number)) return false;
    if (displayFormat.contains(u"Dec.")) {
        if (!tail.startsWith(u'.') || !IsShortDigitTail(tail.mid(1))) return false;
        out = QString::fromStdString(CLocaleNumber::FormatFixed(number, tail.mid(1).toInt()));
        return true;
    }
    // The cut toward zero must fit in 64 bits.
    if (!(number > -9.2e18L && number < 9.2e18L)) return false;
    out = QString::fromStdString(CLocaleNumber::FormatInteger(static_cast<int64_t>(number)));
    return true;
}

}  // namespace ShownValueFormat
