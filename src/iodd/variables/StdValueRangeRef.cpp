/*
 * Takes the two bounds of a value range from the attributes of one XML element.
 */
#include "iodd/variables/StdValueRangeRef.h"

bool StdValueRangeRef::ReadFromXml(const XmlElement& element) {
    if (element.name != "StdValueRangeRef") return false;
    // Both reads finish before the || below, whose short circuit would otherwise leave the upper
    // bound unread.
    const bool hasLower = m_lowerValue.ReadFromElement(element);
    const bool hasUpper = m_upperValue.ReadFromElement(element);
    return hasLower || hasUpper;
}
