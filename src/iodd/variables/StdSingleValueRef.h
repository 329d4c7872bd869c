#pragma once

#include <string>

#include "iodd/xml/XmlAttribute.h"

// A "StdSingleValueRef" of a standard-variable reference: one SingleValue of the standard
// variable that the device supports.
class StdSingleValueRef {
public:
    // An element of that name with a "value".
    bool ReadFromXml(const XmlElement& element);
    // Copies the value; answers whether it is present.
    bool GetValue(std::string& value) const;

private:
    XmlAttribute m_value{"value"};
};
