#pragma once

#include <cstdint>
#include <string>

#include "iodd/xml/XmlElement.h"

// One declared XML attribute of an IODD model object: whether the file had it, and its value as
// written.
class XmlAttribute {
public:
    explicit XmlAttribute(std::string name) : m_name(std::move(name)) {}

    // Takes the pair's value when the pair carries this attribute's name.
    bool ReadFrom(const XmlAttributePair& attribute);
    // Takes the attribute from the element when the element carries it.
    bool ReadFromElement(const XmlElement& element);
    void Reset();

    const std::string& GetName() const { return m_name; }
    std::string GetValue() const { return m_value; }
    bool IsPresent() const { return m_present; }
    bool Equals(const std::string& text) const { return m_present && m_value == text; }
    // The value read as a decimal number; an absent or empty value is 0.
    int64_t DecimalValue() const;

private:
    bool m_present = false;
    std::string m_value;
    std::string m_name;
};
