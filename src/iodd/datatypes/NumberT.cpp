/*
 * Reads the named values and ranges of a number type from XML and looks up the name for a value
 * text.
 */
#include "iodd/datatypes/NumberT.h"

bool NumberT::ReadFromXml(const XmlElement& element) {
    if (!element.HasAttribute("xsi:type")) return false;
    m_id.ReadFromElement(element);
    // Emptying both collections first keeps a second read from adding to the first.
    m_singleValues->Clear();
    m_valueRanges.Clear();
    for (const XmlElement& child : element.children) {
        m_name.ReadFrom(child);
        m_singleValues->ReadSingleValue(child, m_typeCode);
        m_valueRanges.ReadValueRange(child, m_typeCode);
    }
    return true;
}

bool NumberT::GetValueRanges(std::vector<ValueRangeBounds>& ranges) const { return m_valueRanges.GetValueRanges(ranges); }

bool NumberT::FindValueName(const std::string& valueText, std::string& nameTextId) const {
    if (!m_singleValues->HasValues() && !m_valueRanges.HasRanges()) return false;
    // Single values are asked first, so they win over a range that also covers the value.
    return m_singleValues->FindName(valueText, nameTextId) || m_valueRanges.FindName(valueText, nameTextId);
}
