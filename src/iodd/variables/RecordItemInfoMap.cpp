/*
 * Collects the infos by subindex; a repeated subindex answers false, just like a wrong element.
 */
#include "iodd/variables/RecordItemInfoMap.h"

bool RecordItemInfoMap::AddFromXml(const XmlElement& element) {
    RecordItemInfo info;
    if (!info.ReadFromXml(element)) return false;
    return m_infos.try_emplace(info.GetSubindex(), info).second;
}
