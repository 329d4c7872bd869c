/*
 * Stores one attribute's value and presence; ReadFromElement finds the pair by name and hands it
 * to ReadFrom.
 */
#include "iodd/xml/XmlAttribute.h"

#include "iodd/xml/NumberText.h"

bool XmlAttribute::ReadFrom(const XmlAttributePair& attribute) {
    // A pair of another name leaves the earlier value and presence as they were.
    if (attribute.first != m_name) return false;
    m_value = attribute.second;
    m_present = true;
    return true;
}

bool XmlAttribute::ReadFromElement(const XmlElement& element) {
    const XmlAttributePair* attribute = element.FindAttribute(m_name);
    return attribute != nullptr && ReadFrom(*attribute);
}

void XmlAttribute::Reset() {
    m_value.clear();
    m_present = false;
}

int64_t XmlAttribute::DecimalValue() const { return ParseSignedText(m_value).value; }
