/*
 * Turns the typed text of a forced analog value into a raw word, or into the message that refuses
 * it. CheckAnalogEntry picks a checker by entry mode; each one parses the text, tests it against
 * its limits and uses CUIDataCnv to go between values and raw words. ExceedsUserLimit is a
 * separate question for a word already accepted: it only reports, and the caller decides whether
 * to go on. Everything needed comes in as arguments, so the calls do not depend on each other.
 */
#include "ui/units/widgets/AnalogEntryCheck.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "ui/texts/LoadStringById.h"
#include "ui/units/AnalogRange.h"
#include "ui/units/CUIDataCnv.h"

namespace {

constexpr unsigned kLimitExceededText = 293;
constexpr unsigned kEnterDecimalText = 375;
constexpr unsigned kValueInvalidText = 484;
constexpr unsigned kTwoDecimalsText = 485;
constexpr uint64_t kLargestWord = 0xFFFF;

QString Text(unsigned id) {
    QString text;
    return LoadStringById(text, id);
}

// "\r\n04 ～ 20": the range's ends with at least two digits.
QString RangeLimitsText(const AnalogRange& range) {
    char limits[64];
    // The escaped bytes are the UTF-8 form of the wide tilde, so the buffer has to be read with
    // fromUtf8. The precision pads digits and not width: 4 prints as 04 and -5 as -05.
    std::snprintf(limits, sizeof(limits), "\r\n%.2d \xEF\xBD\x9E %.2d", range.lower, range.upper);
    return QString::fromUtf8(limits);
}

QString PercentLimitsText() {
    return QString::fromUtf8("\r\n 0.00 \xEF\xBD\x9E 100.00");
}

AnalogEntryResult Refused(const QString& message) {
    return {false, 0, message};
}
AnalogEntryResult Accepted(int word) {
    return {true, static_cast<uint16_t>(word), QString()};
}

bool InsideRange(double value, const AnalogRange& range) {
    // Both ends belong to the range. A NaN fails both comparisons and so counts as outside.
    return value <= range.upper && value >= range.lower;
}

AnalogEntryResult CheckAnalogValue(const QString& text, const AnalogChannelSettings& channel,
                                   const CUIDataCnv& displays) {
    const AnalogRange range = GetAnalogRange(channel.rangeCode);
    const std::optional<double> value = ParseTwoDecimalNumber(text);
    // Parsing comes first, so malformed text gets the message about its form and only a real
    // number gets the one about limits.
    if (!value) return Refused(Text(kValueInvalidText) + Text(kTwoDecimalsText));
    if (!InsideRange(*value, range)) return Refused(Text(kLimitExceededText) + RangeLimitsText(range));
    return Accepted(displays.AnalogValueToRaw(channel.dataFormat, channel.rangeCode, *value));
}

AnalogEntryResult CheckPercent(const QString& text, const AnalogChannelSettings& channel,
                               const CUIDataCnv& displays) {
    // An empty field counts as 0 percent here, while the analog value mode refuses it.
    const std::optional<double> percent = ParseFloatingText(text);
    if (!percent) return Refused(Text(kEnterDecimalText));
    if (*percent < 0.0 || *percent > 100.0) return Refused(Text(kLimitExceededText) + PercentLimitsText());
    return Accepted(displays.AnalogPercentToRaw(channel.dataFormat, channel.rangeCode, *percent));
}

AnalogEntryResult CheckDecimalWord(const QString& text, const AnalogChannelSettings& channel,
                                   const CUIDataCnv& displays) {
    // Empty text skips the loop and is checked as word 0.
    uint64_t number = 0;
    for (const QChar character : text) {
        // Each character is still tested after the number has grown too large, so 99999x is
        // refused as not decimal, not as over the limit. For 999999 the number stops at 99999
        // after five digits, which is enough for the check below and cannot overflow.
        if (character < u'0' || character > u'9') return Refused(Text(kEnterDecimalText));
        // Past the largest word the number only has to stay above it.
        if (number <= kLargestWord) number = number * 10 + static_cast<uint64_t>(character.unicode() - u'0');
    }
    if (number > kLargestWord) return Refused(Text(kLimitExceededText));
    const auto word = static_cast<uint16_t>(number);
    // The word first has to be valid in the channel's format; then its value has to lie in the
    // range, the same limit as for a typed analog value.
    if (!displays.IsAnalogRawValid(channel.dataFormat, word)) return Refused(Text(kLimitExceededText));
    const double value = displays.AnalogRawToValue(channel.dataFormat, channel.rangeCode, word);
    if (!InsideRange(value, GetAnalogRange(channel.rangeCode))) return Refused(Text(kLimitExceededText));
    return Accepted(word);
}

}  // namespace

AnalogEntryResult CheckAnalogEntry(const QString& text, int mode, const AnalogChannelSettings& channel,
                                   const CUIDataCnv& displays) {
    switch (mode) {
        case kEntryAnalogValue:
            return CheckAnalogValue(text, channel, displays);
        case kEntryPercent:
            return CheckPercent(text, channel, displays);
        case kEntryDecimal:
            return CheckDecimalWord(text, channel, displays);
        default:
            // A combo box without a selection gives index -1 and ends here; the empty message
            // tells the dialog to show no box.
            return Refused(QString());
    }
}

std::optional<double> ParseTwoDecimalNumber(const QString& text) {
    // The whole part may be missing but a point needs one or two digits after it: .5 and -.25
    // match, while 1. and 1.234 do not. White space is allowed in front, not behind the digits.
    static const QRegularExpression kPattern(QStringLiteral("^\\s*([-+]?)(\\d*)(?:\\.(\\d{1,2}))?$"));
    const QRegularExpressionMatch match = kPattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const QString whole = match.captured(2);
    const QString decimals = match.captured(3);
    // The pattern also matches blank text and a lone sign, which hold no number.
    if (whole.isEmpty() && decimals.isEmpty()) return std::nullopt;
    double value = 0.0;
    for (const QChar digit : whole) value = value * 10.0 + (digit.unicode() - u'0');
    // The number of digits picks the divisor: 12.5 adds 5 / 10, and 12.05 adds 5 / 100.
    if (!decimals.isEmpty()) value += decimals.toInt() / (decimals.size() == 1 ? 10.0 : 100.0);
    return match.captured(1) == QLatin1String("-") ? -value : value;
}

std::optional<double> ParseFloatingText(const QString& text) {
    // Only truly empty text is 0; text of nothing but white space is refused below.
    if (text.isEmpty()) return 0.0;
    const std::string number = text.toStdString();
    size_t start = number.find_first_not_of(" \t\r\n\f\v");
    if (start == std::string::npos) return std::nullopt;
    bool negative = false;
    if (number[start] == '+' || number[start] == '-') negative = number[start++] == '-';
    auto format = std::chars_format::general;
    // from_chars does not take the 0x prefix, so it is skipped here and the format set instead:
    // 0x1A gives 26.
    if (number.compare(start, 2, "0x") == 0 || number.compare(start, 2, "0X") == 0) {
        format = std::chars_format::hex;
        start += 2;
    }
    // from_chars takes no sign of its own after ours.
    if (start >= number.size() || number[start] == '+' || number[start] == '-') return std::nullopt;
    double value = 0.0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data() + start, end, value, format);
    // The whole text has to be used up, so 5% is refused. from_chars reads inf and nan as numbers,
    // which is why the value is also tested for being finite.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

bool ExceedsUserLimit(uint16_t word, const AnalogChannelSettings& channel, const CUIDataCnv& displays) {
    const auto valueOf = [&](uint16_t raw) {
        return displays.AnalogRawToValue(channel.dataFormat, channel.rangeCode, raw);
    };
    // The word and the thresholds are compared as converted values, not as raw words. A value
    // equal to a threshold does not exceed it.
    const double value = valueOf(word);
    if (channel.upperLimitFlag == 1 && value > valueOf(channel.upperThreshold)) return true;
    return channel.lowerLimitFlag == 1 && value < valueOf(channel.lowerThreshold);
}

QString AnalogEntryUnit(int mode, const AnalogChannelSettings& channel) {
    switch (mode) {
        case kEntryAnalogValue:
            return QString::fromLatin1(GetAnalogRange(channel.rangeCode).unit);
        case kEntryPercent:
            return QStringLiteral("%");
        default:
            return QString();
    }
}
