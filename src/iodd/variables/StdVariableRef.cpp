/*
 * Reads one reference to a standard variable and answers for its id which values, subindexes and
 * string length it leaves. ReadFromXml stores the attributes first, because RestrictLength works
 * from the stored length to build a datatype that belongs to this reference.
 */
#include "iodd/variables/StdVariableRef.h"

#include <utility>

#include "comm/serial/trace/DebugTrace.h"
#include "iodd/datatypes/StringT.h"

bool StdVariableRef::ReadFromXml(const XmlElement& element, IoddTypeCode typeCode, const DatatypeT* standardType) {
    if (element.name != "StdVariableRef") return false;
    m_id.ReadFromElement(element);
    m_defaultValue.ReadFromElement(element);
    m_fixedLengthRestriction.ReadFromElement(element);
    m_recordItemRefs.Clear();
    for (const XmlElement& child : element.children) {
        m_valueRefs.ReadChild(child, typeCode);
        m_recordItemRefs.AddFromXml(child, typeCode);
    }
    // Dropped before the rebuild, so a read without a standard type or a length does not keep the
    // datatype of an earlier one.
    m_restrictedDatatype.reset();
    if (standardType != nullptr) RestrictLength(*standardType);
    return true;
}

// The device holds the string in the restricted length, not the standard one: it is read,
// written and checked in that length. The datatype is made the way the file would write it.
void StdVariableRef::RestrictLength(const DatatypeT& standardType) {
    const std::string typeName = standardType.GetTypeName();
    // Other types, records among them, leave the restricted datatype null, even with a length
    // given.
    if (!m_fixedLengthRestriction.IsPresent() || (typeName != "StringT" && typeName != "OctetStringT")) return;
    // A UTF-8 StringT restricted to 16 becomes a Datatype element with xsi:type StringT,
    // fixedLength 16 and encoding UTF-8.
    std::vector<XmlAttributePair> attributes{{"xsi:type", typeName},
                                             {"fixedLength", m_fixedLengthRestriction.GetValue()}};
    const auto* text = dynamic_cast<const StringT*>(&standardType);
    if (text != nullptr && text->IsUtf8()) attributes.emplace_back("encoding", "UTF-8");
    XmlElement datatype;
    datatype.name = "Datatype";
    datatype.attributes = XmlList<XmlAttributePair>(std::move(attributes));
    // Built in a local and moved in on success, so a refused element leaves the member null.
    auto restricted = std::make_unique<DatatypeManager>();
    if (!restricted->ReadFromXml(datatype)) {
        DebugTrace("StdVariableRef::RestrictLength(%d) %s of %s not made\r\n", __LINE__, typeName.c_str(),
                   m_id.GetValue().c_str());
        return;
    }
    m_restrictedDatatype = std::move(restricted);
}

bool StdVariableRef::PeekId(const XmlElement& element, std::string& id) {
    if (element.name != "StdVariableRef" || !element.HasAttribute("id")) return false;
    id = element.GetAttribute("id").second;
    return true;
}

bool StdVariableRef::GetSingleValues(const std::string& variableId, SingleValueMap& values) const {
    if (!IsId(variableId)) return false;
    // A matching id answers true even when no value was added.
    m_valueRefs.AddSingleValues(values);
    return true;
}

bool StdVariableRef::GetRecordItemSubindexes(std::string& limit, std::vector<std::string>& subindexes) const {
    if (!m_id.IsPresent()) return false;
    // Written before the subindexes are looked up, so the caller has the limit even when the
    // answer is false.
    limit = m_fixedLengthRestriction.GetValue();
    return m_recordItemRefs.AppendSubindexes(subindexes);
}
