/*
 * Decides by datatype whether a typed text may be written, and reports through limits what would
 * be allowed. Numbers are parsed and compared as values, against the range the datatype itself can
 * hold and against the stated ranges and single values. Strings are judged by octet count and
 * character set, while octet strings and times are accepted when their own encoder takes the text.
 * Check resets limits before it picks a branch, and the branches record what they can before
 * giving a verdict.
 */
#include "iodd/datatypes/ValueTextCheck.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include "iodd/datatypes/StringT.h"
#include "iodd/xml/NumberText.h"

namespace {

// Integers are compared in 128 bits so that both 64-bit kinds fit; floats as doubles.
__extension__ typedef __int128 Whole;

// Strips spaces only; a tab or line break stays and makes the number readers refuse the text. A
// blank text becomes empty, which they refuse too.
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The whole text as an integer: an optional sign, then decimal digits, or hexadecimal ones after
// "0x", as the file writes its keys and bounds and as the encoders read them.
std::optional<Whole> ReadWhole(std::string_view text) {
    text = Trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" has no digits after the prefix, so it stays decimal: parsing stops at the "x"
    // and the text is refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    uint64_t magnitude = 0;
    // Parsing into an unsigned type accepts no further minus sign, so "--5" is refused, and a
    // magnitude above 64 bits comes back as an error instead of wrapping.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Widened before negating: negating the unsigned magnitude itself would wrap, turning 5 into
    // 2^64 - 5.
    return negative ? -static_cast<Whole>(magnitude) : static_cast<Whole>(magnitude);
}

// The whole text as a decimal number, as the single-precision value it is written as.
std::optional<float> ReadSingle(std::string_view text) {
    text = Trimmed(text);
    // std::from_chars takes a leading minus sign but not a plus sign, so the plus is removed here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    float single = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !RoundToSingle(value, single))
        return std::nullopt;
    return single;
}

// Written into one buffer: g++ 12's optimiser warns falsely on a sign prepended to a string.
std::string WholeText(Whole value) {
    char text[24] = {'-'};
    // The buffer already starts with a minus sign. A negative value writes its digits behind it, a
    // non-negative one overwrites it. Sign and at most 20 digits of a 64-bit magnitude fit in 24
    // characters.
    char* digits = value < 0 ? text + 1 : text;
    const auto written = std::to_chars(digits, std::end(text), static_cast<uint64_t>(value < 0 ? -value : value));
    return std::string(text, written.ptr);
}

bool IsFloat(const DatatypeT& type) { return type.GetTypeCode() == IoddType::kFloat32T; }

// lower <= value <= upper, each read as the datatype's kind of number.
bool InRange(const DatatypeT& type, const std::string& value, const std::pair<std::string, std::string>& range) {
    if (IsFloat(type)) {
        // The device gets the single-precision value: that one must lie in the range.
        const auto number = ReadSingle(value);
        const auto lower = ReadSingle(range.first);
        const auto upper = ReadSingle(range.second);
        // A text that cannot be read, whether value or bound, puts the value outside the range.
        return number && lower && upper && *number >= *lower && *number <= *upper;
    }
    const auto number = ReadWhole(value);
    const auto lower = ReadWhole(range.first);
    const auto upper = ReadWhole(range.second);
    return number && lower && upper && *number >= *lower && *number <= *upper;
}

bool IsOneOf(const DatatypeT& type, const std::string& value, const std::vector<std::string>& values) {
    return std::any_of(values.begin(), values.end(), [&](const std::string& allowed) {
        // Equality is a range whose two ends coincide, so values are compared as numbers and not
        // as texts: "0x10" equals "16".
        return InRange(type, value, {allowed, allowed});
    });
}

}  // namespace

bool ValueTextCheck::Check(const DatatypeT& type, const SingleValueMap& singleValues, const std::string& valueText,
                           ValueLimits& limits) {
    limits = ValueLimits();
    switch (type.GetTypeCode()) {
        case IoddType::kIntegerT:
        case IoddType::kUIntegerT:
        case IoddType::kFloat32T:
            return CheckNumber(type, singleValues, valueText, limits);
        case IoddType::kBooleanT:
            limits.kind = ValueLimits::Kind::kBoolean;
            // Only these exact lower-case words pass; "1", "True" or a padded "true " do not.
            return valueText == "true" || valueText == "false";
        case IoddType::kStringT:
            return CheckText(type, valueText, limits);
        case IoddType::kOctetStringT:
            limits.kind = ValueLimits::Kind::kOctets;
            return Encodes(type, valueText, limits);
        case IoddType::kTimeT:
            limits.kind = ValueLimits::Kind::kTime;
            return Encodes(type, valueText, limits);
        default:
            // The kind stays kNotTyped, which tells the caller that this datatype takes no typed
            // text.
            return false;
    }
}

bool ValueTextCheck::CheckNumber(const DatatypeT& type, const SingleValueMap& singleValues,
                                 const std::string& valueText, ValueLimits& limits) {
    limits.kind = ValueLimits::Kind::kNumber;
    std::pair<std::string, std::string> typeRange;
    // Without a usable bit length there is nothing to compare with, so both lists in limits stay
    // empty.
    if (!TypeRange(type, typeRange)) return false;
    std::vector<ValueRangeBounds> bounds;
    type.GetValueRanges(bounds);
    // The bounds arrive as upper, lower and are stored as lower, upper. A range missing one text
    // is left out, as it could hold no value.
    for (const auto& [upper, lower] : bounds)
        if (!lower.empty() && !upper.empty()) limits.ranges.emplace_back(lower, upper);
    std::vector<std::pair<std::string, uint32_t>> ordered;
    for (const auto& [value, entry] : singleValues) ordered.emplace_back(value, entry.order);
    // The map is sorted by its keys, so the entries are put back into the sequence given by their
    // order field before they are listed.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [value, order] : ordered) limits.values.push_back(value);
    // With neither ranges nor single values stated, the datatype's own range becomes the limit.
    if (limits.ranges.empty() && limits.values.empty()) limits.ranges.push_back(typeRange);
    // Tested on its own because a stated range may be wider than the datatype: with 8 unsigned
    // bits and a range of 0 to 300, 256 must still be refused.
    if (!InRange(type, valueText, typeRange)) return false;
    return IsOneOf(type, valueText, limits.values) ||
           std::any_of(limits.ranges.begin(), limits.ranges.end(),
                       [&](const auto& range) { return InRange(type, valueText, range); });
}

bool ValueTextCheck::CheckText(const DatatypeT& type, const std::string& valueText, ValueLimits& limits) {
    limits.kind = ValueLimits::Kind::kText;
    IsduItemInfo size;
    std::string refDatatypeId;
    bool isRef = false;
    const auto* text = dynamic_cast<const StringT*>(&type);
    if (text == nullptr || !type.GetSize(size, refDatatypeId, isRef)) return false;
    limits.maxBytes = size.byteLength;
    limits.asciiOnly = !text->IsUtf8();
    const bool ascii = std::all_of(valueText.begin(), valueText.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // size() counts octets, not characters, so a UTF-8 letter of two octets uses two of maxBytes.
    // An empty text is refused.
    return !valueText.empty() && valueText.size() <= limits.maxBytes && (ascii || !limits.asciiOnly);
}

bool ValueTextCheck::TypeRange(const DatatypeT& type, std::pair<std::string, std::string>& range) {
    if (IsFloat(type)) {
        // In full, as a row shows the largest value.
        char largest[64] = {'-'};
        // One buffer gives both ends: read from its start it is the lowest value with the minus
        // sign, read one character later the highest.
        const auto written =
            std::to_chars(largest + 1, std::end(largest),
                          static_cast<double>(std::numeric_limits<float>::max()), std::chars_format::fixed);
        range = {std::string(largest, written.ptr), std::string(largest + 1, written.ptr)};
        return true;
    }
    IsduItemInfo size;
    std::string refDatatypeId;
    bool isRef = false;
    if (!type.GetSize(size, refDatatypeId, isRef) || size.bitLength < 2 || size.bitLength > 64) return false;
    // For 8 bits the span is 256, which gives 0 to 255 unsigned or -128 to 127 signed. At 64 bits
    // the span is 2^64, which needs the 128-bit type.
    const Whole span = static_cast<Whole>(1) << size.bitLength;
    if (type.GetTypeCode() == IoddType::kUIntegerT)
        range = {"0", WholeText(span - 1)};
    else
        range = {WholeText(-span / 2), WholeText(span / 2 - 1)};
    return true;
}

bool ValueTextCheck::Encodes(const DatatypeT& type, const std::string& valueText, ValueLimits& limits) {
    IsduItemInfo size;
    std::string refDatatypeId;
    bool isRef = false;
    type.GetSize(size, refDatatypeId, isRef);
    // Set before encoding, so that the limit is there for the user even when the text is refused.
    limits.maxBytes = size.byteLength;
    // A scratch buffer: the encoded octets are dropped and only the encoder's answer counts.
    uint8_t buffer[StringT::kMaxOctets] = {};
    uint8_t byteCount = 0;
    return type.EncodeFromText(std::string(), valueText, buffer, byteCount, refDatatypeId, isRef);
}
