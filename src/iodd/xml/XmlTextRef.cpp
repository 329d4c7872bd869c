/*
 * Takes the text id only from an element of the expected name.
 */
#include "iodd/xml/XmlTextRef.h"

bool XmlTextRef::ReadFrom(const XmlElement& element) {
    if (element.name != m_elementName) return false;
    return m_textId.ReadFromElement(element);
}
