/*
 * Turns integer text into a 32-bit signed number that saturates at the limits, for single values
 * and, through the static ParseValue, for ranges.
 */
#include "iodd/datatypes/IntegerValueT.h"

#include <limits>

#include "iodd/xml/NumberText.h"

bool IntegerValueT::ParseValue(const std::string& text, int32_t& value) {
    const UnsignedText read = ParseDecimalOrHexText(text);
    // The magnitude of the most negative value is one more than that of the largest.
    const uint64_t limit = uint64_t{std::numeric_limits<int32_t>::max()} + (read.negative ? 1 : 0);
    // "-2147483648" just fits its limit of 2147483648, while "2147483648" exceeds 2147483647 and
    // is replaced by it.
    if (!read.inRange || read.magnitude > limit) {
        value = read.negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
        return false;
    }
    // Negating in 64 bits matters because 2147483648 has no int32_t form.
    value = static_cast<int32_t>(read.negative ? -static_cast<int64_t>(read.magnitude)
                                               : static_cast<int64_t>(read.magnitude));
    return true;
}

bool IntegerValueT::Matches(const std::string& valueText) const { return MatchesWholeNumber(valueText); }

bool IntegerValueT::ReadValue(const XmlAttributePair& attribute) {
    if (!SingleValueT::ReadValue(attribute)) return false;
    return ParseValue(m_value.GetValue(), m_parsed);
}
