#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "iodd/xml/XmlElement.h"

// One declared XML attribute of an IODD model object: whether the file had it, and its value as
// written.
class XmlAttribute {
public:
    // The name is a text of static storage, such as a literal: every model object holds a few
    // attributes, and a copy of each name would cost an allocation where it is long.
    explicit XmlAttribute(std::string_view name) : m_name(name) {}

    // Takes the pair's value when the pair carries this attribute's name.
    bool ReadFrom(const XmlAttributePair& attribute);
    // Takes the attribute from the element when the element carries it.
    bool ReadFromElement(const XmlElement& element);
    void Reset();

    std::string_view GetName() const { return m_name; }
    std::string GetValue() const { return m_value; }
    bool IsPresent() const { return m_present; }
    bool Equals(const std::string& text) const { return m_present && m_value == text; }
    // The value read as a decimal number; an absent or empty value is 0.
    int64_t DecimalValue() const;

private:
    bool m_present = false;
    std::string m_value;
    std::string_view m_name;
};
