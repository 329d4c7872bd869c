/*
 * Gathers the supported record items and lists their subindexes. A repeated subindex still counts
 * as success, unlike in RecordItemInfoMap.
 */
#include "iodd/variables/StdRecordItemRefMap.h"

bool StdRecordItemRefMap::AddFromXml(const XmlElement& element, IoddTypeCode typeCode) {
    if (element.name != "StdRecordItemRef") return false;
    auto item = std::make_unique<StdRecordItemRef>();
    item->ReadFromXml(element, typeCode);
    const std::string subindex = item->GetSubindex();
    m_items[subindex] = std::move(item);
    return true;
}

bool StdRecordItemRefMap::AppendSubindexes(std::vector<std::string>& subindexes) const {
    // False lets the caller tell a reference that names no items from one that does; the list is
    // then left as it was.
    if (m_items.empty()) return false;
    for (const auto& [subindex, item] : m_items) subindexes.push_back(subindex);
    return true;
}
