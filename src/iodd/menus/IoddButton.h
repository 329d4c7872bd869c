#pragma once

#include <string>

#include "iodd/xml/XmlAttribute.h"

// The command button of a menu reference: the value written when it is pressed and the text id of
// its description.
class IoddButton {
public:
    // Reads the "Button" children of a "VariableRef" or "RecordItemRef" element: the first button
    // with a described "Description" wins; otherwise the last button's value stays. A button
    // without "buttonValue" refuses the reference. A reference that carries "buttonValue" itself
    // (IODD 1.0.1) is a button of that value.
    bool ReadFromXml(const XmlElement& referenceElement);
    void Clear();

    bool IsPresent() const { return m_present; }
    bool GetButtonValue(std::string& value) const;
    bool GetTextId(std::string& textId) const;

private:
    XmlAttribute m_buttonValue{"buttonValue"};
    XmlAttribute m_textId{"textId"};
    bool m_present = false;
};
