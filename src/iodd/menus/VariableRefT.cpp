/*
 * Reads and resets the attributes shared by the reference types. ReadFromXml checks the element
 * name and leaves the rest to ReadAttributes, which a derived class can call after its own name
 * check.
 */
#include "iodd/menus/VariableRefT.h"

void VariableRefT::Clear() {
    m_gradient.Reset();
    m_offset.Reset();
    m_unitCode.Reset();
    m_accessRightRestriction.Reset();
    m_displayFormat.Reset();
    m_button.Clear();
    m_variableId.Reset();
}

bool VariableRefT::ReadFromXml(const XmlElement& element) {
    Clear();
    if (element.name != kElementName) return false;
    return ReadAttributes(element);
}

bool VariableRefT::ReadAttributes(const XmlElement& element) {
    // Without a variable id the read ends here, with the display attributes and button still
    // reset.
    if (!m_variableId.ReadFromElement(element)) return false;
    ReadDisplayAttributes(element);
    return m_button.ReadFromXml(element);
}

// The results are dropped because a missing display attribute is no failure.
void VariableRefT::ReadDisplayAttributes(const XmlElement& element) {
    m_gradient.ReadFromElement(element);
    m_offset.ReadFromElement(element);
    m_unitCode.ReadFromElement(element);
    m_accessRightRestriction.ReadFromElement(element);
    m_displayFormat.ReadFromElement(element);
}

bool VariableRefT::GetButton(std::string& buttonValue, std::string& textId) const {
    m_button.GetButtonValue(buttonValue);
    m_button.GetTextId(textId);
    return m_button.IsPresent();
}
