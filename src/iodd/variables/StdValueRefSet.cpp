/*
 * Sorts the children of a reference into four lists and turns two of them back into one map of
 * single values.
 */
#include "iodd/variables/StdValueRefSet.h"

void StdValueRefSet::ReadChild(const XmlElement& child, IoddTypeCode typeCode) {
    StdSingleValueRef singleValueRef;
    if (singleValueRef.ReadFromXml(child)) m_singleValueRefs.push_back(singleValueRef);
    StdValueRangeRef valueRangeRef;
    if (valueRangeRef.ReadFromXml(child)) m_valueRangeRefs.push_back(valueRangeRef);
    m_singleValues.ReadSingleValue(child, typeCode);
    m_valueRanges.ReadValueRange(child, typeCode);
}

void StdValueRefSet::Clear() {
    m_singleValueRefs.clear();
    m_valueRangeRefs.clear();
    m_singleValues.Clear();
    m_valueRanges.Clear();
}

void StdValueRefSet::AddSingleValues(SingleValueMap& values) const {
    m_singleValues.GetSingleValues(values);
    for (const StdSingleValueRef& singleValueRef : m_singleValueRefs) {
        std::string value;
        singleValueRef.GetValue(value);
        // A value that is both the set's own and referenced has one entry: its text is emptied
        // here, so it counts as unnamed again.
        SingleValueEntry& entry = values[value];
        entry.text.clear();
        entry.isTextId = 1;
    }
}
