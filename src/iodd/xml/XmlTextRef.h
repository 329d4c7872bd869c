#pragma once

#include <string>

#include "iodd/xml/XmlAttribute.h"

// A reference to a text of the text collection, carried by the "textId" of a child element such
// as "Name" or "Description".
class XmlTextRef {
public:
    explicit XmlTextRef(std::string elementName) : m_elementName(std::move(elementName)) {}

    // Takes the "textId" of an element of the expected name.
    bool ReadFrom(const XmlElement& element);
    void Reset() { m_textId.Reset(); }

    std::string GetTextId() const { return m_textId.GetValue(); }
    bool HasTextId() const { return m_textId.IsPresent(); }

private:
    XmlAttribute m_textId{"textId"};
    std::string m_elementName;
};
