/*
 * Reads one process data entry and answers questions about its parts, where the input flag picks
 * the part.
 */
#include "iodd/processdata/IoddProcessData.h"

bool IoddProcessData::ReadFromXml(const XmlElement& element) {
    if (element.name != "ProcessData") return false;
    m_id.ReadFromElement(element);
    // The parts are not cleared here: their Clear also wipes the element name they wait for, and
    // they could then read nothing.
    m_condition.Clear();
    for (const XmlElement& child : element.children) {
        m_condition.ReadFromXml(child);
        m_output.ReadFromXml(child);
        m_input.ReadFromXml(child);
    }
    return true;
}

bool IoddProcessData::GetId(std::string& id) const {
    id = m_id.GetValue();
    return m_id.IsPresent();
}

bool IoddProcessData::GetPartId(bool input, std::string& id) const {
    Part(input).GetId(id);
    return Part(input).IsPresent();
}

bool IoddProcessData::GetPartNameTextId(bool input, std::string& textId) const {
    if (!Part(input).IsPresent()) return false;
    Part(input).GetNameTextId(textId);
    return true;
}
