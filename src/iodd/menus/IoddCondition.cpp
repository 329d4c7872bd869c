/*
 * Stores a condition's variable, value and optional subindex, and compares them with a decoded
 * value.
 */
#include "iodd/menus/IoddCondition.h"

bool IoddCondition::ReadFromXml(const XmlElement& element) {
    if (element.name != "Condition") return true;
    if (!m_variableId.ReadFromElement(element)) return false;
    if (!m_value.ReadFromElement(element)) return false;
    // The subindex is optional, so its absence does not refuse the condition.
    m_subindex.ReadFromElement(element);
    // Set last, so a cleared condition whose reading fails stays not present.
    m_present = true;
    return true;
}

void IoddCondition::Clear() {
    m_variableId.Reset();
    m_value.Reset();
    m_subindex.Reset();
    m_present = false;
}

bool IoddCondition::GetVariableId(std::string& variableId) const {
    variableId = m_variableId.GetValue();
    return m_variableId.IsPresent();
}

bool IoddCondition::GetSubindex(std::string& subindex) const {
    subindex = m_subindex.GetValue();
    return m_subindex.IsPresent();
}

bool IoddCondition::Matches(const std::string& variableId, const std::string& valueText) const {
    // Both spellings are tried below: "true" matches a condition value of "true" or "1", while
    // other texts pass through unchanged.
    const std::string asNumber = valueText == "true" ? "1" : valueText == "false" ? "0" : valueText;
    return (m_value.Equals(valueText) || m_value.Equals(asNumber)) && m_variableId.Equals(variableId);
}
