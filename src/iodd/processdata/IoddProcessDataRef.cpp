/*
 * Gathers the display information of one process data part from its child elements. Each child is
 * offered to two readers that accept different names, so at most one keeps it.
 */
#include "iodd/processdata/IoddProcessDataRef.h"

bool IoddProcessDataRef::ReadFromXml(const XmlElement& element) {
    Clear();
    if (element.name != "ProcessDataRef") return false;
    m_processDataId.ReadFromElement(element);
    for (const XmlElement& child : element.children) {
        auto itemInfo = std::make_unique<ProcessDataRecordItemInfo>();
        if (itemInfo->ReadFromXml(child)) m_recordItemInfos.push_back(std::move(itemInfo));
        auto info = std::make_unique<ProcessDataInfoT>();
        // A later ProcessDataInfo replaces the earlier, whereas record item infos add up in
        // document order.
        if (info->ReadFromXml(child)) m_info = std::move(info);
    }
    return true;
}

void IoddProcessDataRef::Clear() {
    m_processDataId.Reset();
    m_recordItemInfos.clear();
    m_info.reset();
}
