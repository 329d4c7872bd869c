/*
 * Takes the bounds and the name out of a range element and hands them back as raw texts.
 */
#include "iodd/datatypes/ValueRangeT.h"

bool ValueRangeT::ReadFromXml(const XmlElement& element) {
    m_lowerValue.ReadFromElement(element);
    m_upperValue.ReadFromElement(element);
    for (const XmlElement& child : element.children) {
        // Only the first usable name counts; the bounds are already read, so a false answer does
        // not discard them.
        if (m_name.ReadFrom(child)) return true;
    }
    return false;
}

bool ValueRangeT::GetBounds(std::string& upper, std::string& lower) const {
    upper = m_upperValue.GetValue();
    lower = m_lowerValue.GetValue();
    return m_upperValue.IsPresent();
}

bool ValueRangeT::GetNameTextId(std::string& textId) const {
    textId = m_name.GetTextId();
    return m_name.HasTextId();
}
