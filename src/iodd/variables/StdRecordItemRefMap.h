#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "iodd/variables/StdRecordItemRef.h"

// The record items a standard-variable reference supports, by subindex text (text order: "10"
// before "2"). A later item of the same subindex replaces the earlier one.
class StdRecordItemRefMap {
public:
    bool AddFromXml(const XmlElement& element, IoddTypeCode typeCode);
    // Appends every subindex text in map order; false when the map is empty.
    bool AppendSubindexes(std::vector<std::string>& subindexes) const;
    void Clear() { m_items.clear(); }

    const std::map<std::string, std::unique_ptr<StdRecordItemRef>>& GetItems() const { return m_items; }

private:
    std::map<std::string, std::unique_ptr<StdRecordItemRef>> m_items;
};
