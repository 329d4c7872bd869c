#pragma once

#include <string>

#include "iodd/xml/XmlAttribute.h"

// An IODD "Condition": the menu reference or ProcessData entry it guards applies while the
// variable holds the value.
class IoddCondition {
public:
    // A "Condition" needs "variableId" and "value" to be present; any other element is accepted and
    // ignored, so that an owner can offer every child. The condition is not cleared first.
    bool ReadFromXml(const XmlElement& element);
    void Clear();

    bool IsPresent() const { return m_present; }
    bool GetVariableId(std::string& variableId) const;
    bool GetSubindex(std::string& subindex) const;
    // valueText: the plain value of the variable, of the Condition's subindex when it names one.
    // A boolean's "true" and "false" match the values 1 and 0.
    bool Matches(const std::string& variableId, const std::string& valueText) const;

private:
    XmlAttribute m_variableId{"variableId"};
    XmlAttribute m_value{"value"};
    XmlAttribute m_subindex{"subindex"};
    bool m_present = false;
};
