#pragma once

#include <string>

#include "iodd/variables/StdValueRefSet.h"
#include "iodd/xml/XmlAttribute.h"

// A "StdRecordItemRef" of a standard-variable reference: one record item of the standard
// variable that the device supports.
class StdRecordItemRef {
public:
    bool ReadFromXml(const XmlElement& element, IoddTypeCode typeCode);
    void Clear();
    std::string GetSubindex() const { return m_subindex.GetValue(); }

    const XmlAttribute& GetDefaultValue() const { return m_defaultValue; }
    const StdValueRefSet& GetValueRefs() const { return m_valueRefs; }
    // The type code of the referenced standard variable.
    IoddTypeCode GetTypeCode() const { return m_typeCode; }

private:
    XmlAttribute m_subindex{"subindex"};
    XmlAttribute m_defaultValue{"defaultValue"};
    StdValueRefSet m_valueRefs;
    IoddTypeCode m_typeCode = 0;
};
