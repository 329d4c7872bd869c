/*
 * Parses the value's text once when it is read, then compares later texts with that number, not by
 * spelling.
 */
#include "iodd/datatypes/Folat32ValueT.h"

#include "iodd/xml/NumberText.h"

bool Folat32ValueT::Matches(const std::string& valueText) const {
    double value = 0.0;
    return ParseDoubleText(valueText, value) && value == m_parsed;
}

bool Folat32ValueT::ReadValue(const XmlAttributePair& attribute) {
    if (!SingleValueT::ReadValue(attribute)) return false;
    return ParseDoubleText(m_value.GetValue(), m_parsed);
}
