#pragma once

#include "iodd/xml/XmlAttribute.h"

// A "StdValueRangeRef" of a standard-variable reference: a value range of the standard variable
// that the device supports. Kept as read; nothing asks it.
class StdValueRangeRef {
public:
    // An element of that name with at least one bound.
    bool ReadFromXml(const XmlElement& element);

    const XmlAttribute& GetLowerValue() const { return m_lowerValue; }
    const XmlAttribute& GetUpperValue() const { return m_upperValue; }

private:
    XmlAttribute m_lowerValue{"lowerValue"};
    XmlAttribute m_upperValue{"upperValue"};
};
