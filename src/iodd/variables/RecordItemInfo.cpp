/*
 * Reads a record item's subindex and default value; a missing attribute does not make the read
 * fail.
 */
#include "iodd/variables/RecordItemInfo.h"

bool RecordItemInfo::ReadFromXml(const XmlElement& element) {
    if (element.name != "RecordItemInfo") return false;
    m_subindex.ReadFromElement(element);
    m_defaultValue.ReadFromElement(element);
    return true;
}
