#pragma once

#include <string>

#include "iodd/xml/XmlAttribute.h"

// The default value that a variable gives one of its record items ("RecordItemInfo").
class RecordItemInfo {
public:
    bool ReadFromXml(const XmlElement& element);
    std::string GetSubindex() const { return m_subindex.GetValue(); }
    const XmlAttribute& GetDefaultValue() const { return m_defaultValue; }

private:
    XmlAttribute m_subindex{"subindex"};
    XmlAttribute m_defaultValue{"defaultValue"};
};
