#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "iodd/datatypes/IoddTypeCode.h"
#include "iodd/datatypes/ValueRangeBounds.h"
#include "iodd/datatypes/ValueRangeT.h"

// The ValueRanges of one number datatype, in document order.
class ValueRangeManage {
public:
    ValueRangeManage() = default;
    ValueRangeManage(const ValueRangeManage&) = delete;
    ValueRangeManage& operator=(const ValueRangeManage&) = delete;

    // Reads a "ValueRange" child; other children are ignored (true).
    bool ReadValueRange(const XmlElement& child, IoddTypeCode typeCode);
    // The name text id of the first range that holds the value. A range without both bounds ends
    // the search.
    bool FindName(const std::string& valueText, std::string& nameTextId) const;
    void Clear() { m_ranges.clear(); }
    bool HasRanges() const { return !m_ranges.empty(); }
    // Replaces the list with (upper, lower) of every range; true when there is one.
    bool GetValueRanges(std::vector<ValueRangeBounds>& ranges) const;

    const std::vector<std::unique_ptr<ValueRangeT>>& GetRanges() const { return m_ranges; }

private:
    std::vector<std::unique_ptr<ValueRangeT>> m_ranges;
};
