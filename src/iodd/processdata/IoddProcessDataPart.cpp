/*
 * Reads one direction of a process data entry and answers queries about its datatype, which is
 * either inline or a reference. Each query tests for the reference first and then hands out the
 * datatype id instead of decoding; otherwise m_datatype does the work. A part takes one matching
 * element in its life, since reading it uses up the expected name.
 */
#include "iodd/processdata/IoddProcessDataPart.h"

// The datatype manager is created here and never replaced, so m_datatype can be dereferenced even
// before a read.
IoddProcessDataPart::IoddProcessDataPart(std::string elementName)
    : m_expectedElementName(std::move(elementName)), m_datatype(std::make_unique<DatatypeManager>()) {}

bool IoddProcessDataPart::ReadFromXml(const XmlElement& element) {
    if (element.name != m_expectedElementName) return false;
    // This must follow the name test, because Clear empties the expected name; a second element of
    // that name then no longer matches and cannot overwrite the first.
    Clear();
    m_id.ReadFromElement(element);
    m_bitLength.ReadFromElement(element);
    for (const XmlElement& child : element.children) {
        m_datatype->ReadFromXml(child);
        m_datatypeRef.ReadFrom(child);
        m_name.ReadFrom(child);
    }
    m_present = true;
    return true;
}

void IoddProcessDataPart::Clear() {
    m_id.Reset();
    m_bitLength.Reset();
    m_name.Reset();
    m_datatypeRef.Reset();
    m_datatype->Clear();
    m_present = false;
    m_expectedElementName.clear();
}

bool IoddProcessDataPart::AppendRows(const uint8_t* bytes, uint8_t byteCount,
                                     std::vector<DatatypeValueRow>& rows) const {
    // The bytes are not looked at for a reference; the flag tells the caller that valueText is a
    // datatype id and no value.
    if (m_datatypeRef.IsReference()) {
        DatatypeValueRow row;
        m_datatypeRef.GetDatatypeId(row.valueText);
        row.valueIsDatatypeRef = 1;
        rows.push_back(row);
        return true;
    }
    return m_datatype->AppendRows(bytes, byteCount, rows);
}

bool IoddProcessDataPart::GetItemNameTextId(const std::string& subindex, std::string& text,
                                            bool& isRef) const {
    if (m_datatypeRef.IsReference()) {
        m_datatypeRef.GetDatatypeId(text);
        isRef = true;
        return true;
    }
    isRef = false;
    return m_datatype->GetItemNameTextId(subindex, text);
}

bool IoddProcessDataPart::GetSubindexList(std::vector<std::string>& subindexes, std::string& datatypeId,
                                          bool& isRef) const {
    if (m_datatypeRef.IsReference()) {
        m_datatypeRef.GetDatatypeId(datatypeId);
        isRef = true;
        return true;
    }
    // Just one output is filled: subindexes here, datatypeId for a reference, with isRef telling
    // which.
    isRef = false;
    subindexes = m_datatype->GetSubindexList();
    return true;
}

bool IoddProcessDataPart::GetId(std::string& id) const {
    id = m_id.GetValue();
    return m_id.IsPresent();
}

bool IoddProcessDataPart::GetNameTextId(std::string& textId) const {
    textId = m_name.GetTextId();
    return m_name.HasTextId();
}
