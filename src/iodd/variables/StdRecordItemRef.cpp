/*
 * Reads one supported record item, handing the standard variable's type code to each child so that
 * its values are read in that type.
 */
#include "iodd/variables/StdRecordItemRef.h"

bool StdRecordItemRef::ReadFromXml(const XmlElement& element, IoddTypeCode typeCode) {
    // Comes before the name check, so a wrong element also drops the earlier subindex and value
    // references.
    Clear();
    if (element.name != "StdRecordItemRef") return false;
    m_subindex.ReadFromElement(element);
    m_defaultValue.ReadFromElement(element);
    for (const XmlElement& child : element.children) m_valueRefs.ReadChild(child, typeCode);
    m_typeCode = typeCode;
    return true;
}

void StdRecordItemRef::Clear() {
    m_valueRefs.Clear();
    m_subindex.Reset();
}
