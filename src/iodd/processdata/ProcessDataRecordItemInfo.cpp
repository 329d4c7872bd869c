/*
 * Requires a subindex and then reads the display attributes, without asking for a variable id as a
 * menu's record item does.
 */
#include "iodd/processdata/ProcessDataRecordItemInfo.h"

bool ProcessDataRecordItemInfo::ReadFromXml(const XmlElement& element) {
    Clear();
    if (element.name != "ProcessDataRecordItemInfo") return false;
    if (!m_subindex.ReadFromElement(element)) return false;
    ReadDisplayAttributes(element);
    return true;
}
