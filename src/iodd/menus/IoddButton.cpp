/*
 * Reads a reference's command button from its own attribute or from child elements, and hands out
 * value and text id with a flag for their presence.
 */
#include "iodd/menus/IoddButton.h"

bool IoddButton::ReadFromXml(const XmlElement& referenceElement) {
    Clear();
    // IODD 1.0.1 writes the button into the reference itself: a "buttonValue" attribute.
    if (m_buttonValue.ReadFromElement(referenceElement)) m_present = true;
    for (const XmlElement& button : referenceElement.children) {
        if (button.name != "Button") continue;
        if (!m_buttonValue.ReadFromElement(button)) return false;
        m_present = true;
        for (const XmlElement& child : button.children) {
            // A description without a text id does not end the search, so a later button may still
            // replace the value read here.
            if (child.name == "Description" && m_textId.ReadFromElement(child)) return true;
        }
    }
    return true;
}

void IoddButton::Clear() {
    m_buttonValue.Reset();
    m_textId.Reset();
    m_present = false;
}

bool IoddButton::GetButtonValue(std::string& value) const {
    value = m_buttonValue.GetValue();
    return m_present && m_buttonValue.IsPresent();
}

bool IoddButton::GetTextId(std::string& textId) const {
    textId = m_textId.GetValue();
    return m_present && m_textId.IsPresent();
}
