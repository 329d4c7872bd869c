/*
 * Reads a value with its name and compares it with decoded texts, either as exact text or, through
 * MatchesWholeNumber, as a number.
 */
#include "iodd/datatypes/SingleValueT.h"

#include "iodd/xml/NumberText.h"

bool SingleValueT::Matches(const std::string& valueText) const { return m_value.GetValue() == valueText; }

bool SingleValueT::ReadValue(const XmlAttributePair& attribute) { return m_value.ReadFrom(attribute); }

bool SingleValueT::ReadFromXml(const XmlElement& element) {
    if (element.name != "SingleValue") return false;
    if (element.HasAttribute("value")) ReadValue(element.GetAttribute("value"));
    for (const XmlElement& child : element.children) {
        // The first "Name" child taken ends the search.
        if (m_name.ReadFrom(child)) return true;
    }
    return false;
}

bool SingleValueT::MatchesWholeNumber(const std::string& valueText) const {
    const UnsignedText own = ParseDecimalOrHexText(m_value.GetValue());
    const UnsignedText read = ParseDecimalOrHexText(valueText);
    // The sign counts except for zero: "-5" does not match "5", but "-0" matches "0".
    return own.inRange && read.inRange && own.magnitude == read.magnitude &&
           (own.negative == read.negative || own.magnitude == 0);
}
