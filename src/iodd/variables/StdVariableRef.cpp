#include "iodd/variables/StdVariableRef.h"

bool StdVariableRef::ReadFromXml(const XmlElement& element, IoddTypeCode typeCode) {
    if (element.name != "StdVariableRef") return false;
    m_id.ReadFromElement(element);
    m_defaultValue.ReadFromElement(element);
    m_fixedLengthRestriction.ReadFromElement(element);
    m_recordItemRefs.Clear();
    for (const XmlElement& child : element.children) {
        m_valueRefs.ReadChild(child, typeCode);
        m_recordItemRefs.AddFromXml(child, typeCode);
    }
    return true;
}

bool StdVariableRef::PeekId(const XmlElement& element, std::string& id) {
    if (element.name != "StdVariableRef" || !element.HasAttribute("id")) return false;
    id = element.GetAttribute("id").second;
    return true;
}

bool StdVariableRef::GetSingleValues(const std::string& variableId, SingleValueMap& values) const {
    if (!IsId(variableId)) return false;
    m_valueRefs.AddSingleValues(values);
    return true;
}

bool StdVariableRef::GetRecordItemSubindexes(std::string& limit, std::vector<std::string>& subindexes) const {
    if (!m_id.IsPresent()) return false;
    limit = m_fixedLengthRestriction.GetValue();
    return m_recordItemRefs.AppendSubindexes(subindexes);
}
