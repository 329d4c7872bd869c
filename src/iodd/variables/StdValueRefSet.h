#pragma once

#include <vector>

#include "iodd/datatypes/IoddTypeCode.h"
#include "iodd/datatypes/SingleValueEntry.h"
#include "iodd/datatypes/SingleValueManage.h"
#include "iodd/variables/StdSingleValueRef.h"
#include "iodd/variables/StdValueRangeRef.h"
#include "iodd/datatypes/ValueRangeManage.h"

// What a reference to a standard variable, or to one of its record items, says about the values:
// the standard SingleValues and ValueRanges it supports and the SingleValues and ValueRanges it
// adds itself.
class StdValueRefSet {
public:
    // Offers one child element to each of the four lists. typeCode is that of the standard
    // variable, which gives the class of a "SingleValue" without "xsi:type".
    void ReadChild(const XmlElement& child, IoddTypeCode typeCode);
    void Clear();
    // Adds the own SingleValues, then an unnamed entry for each supported standard value, which
    // the standard variable's own list names later.
    void AddSingleValues(SingleValueMap& values) const;

    const std::vector<StdSingleValueRef>& GetSingleValueRefs() const { return m_singleValueRefs; }
    const std::vector<StdValueRangeRef>& GetValueRangeRefs() const { return m_valueRangeRefs; }
    const SingleValueManage& GetSingleValues() const { return m_singleValues; }
    const ValueRangeManage& GetValueRanges() const { return m_valueRanges; }

private:
    std::vector<StdSingleValueRef> m_singleValueRefs;
    std::vector<StdValueRangeRef> m_valueRangeRefs;
    SingleValueManage m_singleValues;
    ValueRangeManage m_valueRanges;
};
