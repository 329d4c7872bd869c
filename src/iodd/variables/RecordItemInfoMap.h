#pragma once

#include <map>
#include <string>

#include "iodd/variables/RecordItemInfo.h"

// A variable's record item infos by subindex text; the first one read for a subindex stays.
class RecordItemInfoMap {
public:
    bool AddFromXml(const XmlElement& element);
    void Clear() { m_infos.clear(); }
    const std::map<std::string, RecordItemInfo>& GetInfos() const { return m_infos; }

private:
    std::map<std::string, RecordItemInfo> m_infos;
};
