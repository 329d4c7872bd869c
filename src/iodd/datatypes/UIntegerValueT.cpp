/*
 * Parses value texts into 32-bit unsigned numbers, for the stored single value and for range
 * checks.
 */
#include "iodd/datatypes/UIntegerValueT.h"

#include <limits>

#include "iodd/xml/NumberText.h"

bool UIntegerValueT::ParseValue(const std::string& text, uint32_t& value) {
    const UnsignedText read = ParseDecimalOrHexText(text);
    if (!read.inRange || read.magnitude > std::numeric_limits<uint32_t>::max()) {
        value = std::numeric_limits<uint32_t>::max();
        return false;
    }
    const auto magnitude = static_cast<uint32_t>(read.magnitude);
    // A negative number wraps modulo 2^32 and still succeeds: magnitude 1 with a minus sign
    // becomes 4294967295.
    value = read.negative ? 0u - magnitude : magnitude;
    return true;
}

bool UIntegerValueT::Matches(const std::string& valueText) const { return MatchesWholeNumber(valueText); }

bool UIntegerValueT::ReadValue(const XmlAttributePair& attribute) {
    if (!SingleValueT::ReadValue(attribute)) return false;
    return ParseValue(m_value.GetValue(), m_parsed);
}
