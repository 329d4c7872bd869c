#pragma once

#include <string>

#include "iodd/menus/IoddButton.h"
#include "iodd/xml/XmlAttribute.h"

// A menu's "VariableRef": the variable it shows, how to show it (gradient, offset, unit, display
// format, access restriction) and an optional command button.
class VariableRefT {
public:
    static constexpr const char* kElementName = "VariableRef";

    VariableRefT() = default;
    VariableRefT(const VariableRefT&) = delete;
    VariableRefT& operator=(const VariableRefT&) = delete;
    virtual ~VariableRefT() = default;

    virtual void Clear();
    bool ReadFromXml(const XmlElement& element);
    // The attributes and button of a reference element already accepted by name.
    bool ReadAttributes(const XmlElement& element);

    void GetVariableId(std::string& variableId) const { variableId = m_variableId.GetValue(); }
    void GetAccessRightRestriction(std::string& text) const { text = m_accessRightRestriction.GetValue(); }
    bool GetGradient(std::string& text) const { return Copy(m_gradient, text); }
    bool GetOffset(std::string& text) const { return Copy(m_offset, text); }
    bool GetUnitCode(std::string& text) const { return Copy(m_unitCode, text); }
    bool GetDisplayFormat(std::string& text) const { return Copy(m_displayFormat, text); }
    bool GetButton(std::string& buttonValue, std::string& textId) const;
    bool HasAccessRightRestriction() const { return m_accessRightRestriction.IsPresent(); }

protected:
    // gradient, offset, unitCode, accessRightRestriction and displayFormat, each when present.
    void ReadDisplayAttributes(const XmlElement& element);

    static bool Copy(const XmlAttribute& attribute, std::string& text) {
        text = attribute.GetValue();
        return attribute.IsPresent();
    }

    XmlAttribute m_gradient{"gradient"};
    XmlAttribute m_offset{"offset"};
    XmlAttribute m_unitCode{"unitCode"};
    XmlAttribute m_accessRightRestriction{"accessRightRestriction"};
    XmlAttribute m_displayFormat{"displayFormat"};
    IoddButton m_button;
    XmlAttribute m_variableId{"variableId"};
};
