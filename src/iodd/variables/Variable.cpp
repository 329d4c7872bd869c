/*
 * Reads one variable and answers questions about its type, size, rights and names, and converts
 * its value between bytes and text. Where an inline datatype exists, the work goes to the datatype
 * manager; otherwise HandOutReference gives the caller the id of the named datatype. An inline
 * datatype can raise isRef as well, so a caller has to test the flag after each success before it
 * uses the output.
 */
#include "iodd/variables/Variable.h"

// The manager exists from construction on, with or without a datatype, so the methods use it
// without a null test.
Variable::Variable() : m_datatypeManager(std::make_unique<DatatypeManager>()) {}

Variable::~Variable() {
    m_datatypeManager->Clear();
}

bool Variable::ReadFromXml(const XmlElement& element) {
    return ReadElement(element, kElementName, nullptr);
}

bool Variable::ReadElement(const XmlElement& element, const char* elementName, const char* fixedIndex) {
    if (element.name != elementName) return false;
    m_id.ReadFromElement(element);
    if (fixedIndex == nullptr)
        m_index.ReadFromElement(element);
    else
        m_index.ReadFrom(XmlAttributePair(XmlString::View("index"), XmlString::View(fixedIndex)));
    m_accessRights.ReadFromElement(element);
    m_defaultValue.ReadFromElement(element);
    m_dynamic.ReadFromElement(element);
    m_recordItemInfos.Clear();
    // Each child is offered to all five readers, so the order of the children in the element does
    // not matter here.
    for (const XmlElement& child : element.children) {
        m_datatypeManager->ReadFromXml(child);
        m_datatypeRef.ReadFrom(child);
        m_recordItemInfos.AddFromXml(child);
        m_name.ReadFrom(child);
        m_description.ReadFrom(child);
    }
    return true;
}

bool Variable::GetId(std::string& id) const {
    // Written even when the attribute is absent; the return value tells the two cases apart.
    id = m_id.GetValue();
    return m_id.IsPresent();
}

bool Variable::GetIndex(const std::string& variableId, std::string& index) const {
    if (!IsId(variableId)) return false;
    index = m_index.GetValue();
    return m_index.IsPresent();
}

bool Variable::GetTypeCode(const std::string& variableId, IoddTypeCode& typeCode,
                           std::string& refDatatypeId) const {
    refDatatypeId.clear();
    if (!IsId(variableId)) return false;
    // An inline datatype wins over a DatatypeRef when the element has both.
    if (m_datatypeManager->HasDatatype()) {
        typeCode = m_datatypeManager->GetTypeCode();
        return true;
    }
    if (!m_datatypeRef.GetDatatypeId(refDatatypeId)) return false;
    typeCode = IoddType::kDatatypeRef;
    return true;
}

// Sets isRef but does not lower it, so the flag has to be false before the call; GetSize and
// GetSubindexSize see to that for the inline case, the conversions leave it to their caller.
bool Variable::HandOutReference(std::string& refDatatypeId, bool& isRef) const {
    if (!m_datatypeRef.GetDatatypeId(refDatatypeId)) return false;
    isRef = true;
    return true;
}

bool Variable::DecodeToText(const std::string& variableId, const std::string& subindex, const uint8_t* bytes,
                            uint8_t byteCount, std::string& valueText, bool& valueIsTextId,
                            bool& isRef) const {
    if (!IsId(variableId)) return false;
    if (m_datatypeManager->HasDatatype()) {
        return m_datatypeManager->DecodeToText(subindex, bytes, byteCount, valueText, valueIsTextId, isRef);
    }
    // The datatype id travels in valueText here: with isRef set, the text is an id to resolve and
    // not a value to show.
    return HandOutReference(valueText, isRef);
}

bool Variable::DecodeToPlainText(const std::string& variableId, const std::string& subindex,
                                 const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                                 bool& isRef) const {
    if (!IsId(variableId)) return false;
    if (m_datatypeManager->HasDatatype()) {
        return m_datatypeManager->DecodeToPlainText(subindex, bytes, byteCount, valueText, isRef);
    }
    return HandOutReference(valueText, isRef);
}

bool Variable::EncodeFromText(const std::string& variableId, const std::string& subindex,
                              const std::string& valueText, std::span<uint8_t> buffer, uint8_t& byteCount,
                              std::string& refDatatypeId, bool& isRef) const {
    if (!IsId(variableId)) return false;
    if (m_datatypeManager->HasDatatype()) {
        return m_datatypeManager->EncodeFromText(subindex, valueText, buffer, byteCount, refDatatypeId,
                                                 isRef);
    }
    // The id has its own output here, since valueText is the input.
    return HandOutReference(refDatatypeId, isRef);
}

// Takes no variable id and so checks none: the caller must already have picked the right variable.
bool Variable::GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const {
    if (m_datatypeManager->HasDatatype()) {
        isRef = false;
        return m_datatypeManager->GetSize(info, refDatatypeId, isRef);
    }
    return HandOutReference(refDatatypeId, isRef);
}

bool Variable::GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                               bool& isRef) const {
    if (m_datatypeManager->HasDatatype()) {
        isRef = false;
        return m_datatypeManager->GetSubindexSize(subindex, info, refDatatypeId, isRef);
    }
    return HandOutReference(refDatatypeId, isRef);
}

bool Variable::GetAccessRights(const std::string& variableId, const std::string& subindex,
                               std::string& text) const {
    if (!IsId(variableId)) return false;
    // With rights "rw", subindex "2" restricted to "ro" answers "ro", while an unrestricted
    // subindex "3" answers "rw". An empty subindex asks for the variable itself and is false when
    // it has no rights attribute.
    text = m_accessRights.GetValue();
    if (subindex.empty()) return m_accessRights.IsPresent();
    if (m_datatypeManager->GetAccessRightRestriction(subindex, text)) return true;
    // Set again because the lookup above had text as its output; an item without a restriction has
    // the rights of the variable.
    text = m_accessRights.GetValue();
    return true;
}

bool Variable::GetItemNameTextId(const std::string& variableId, const std::string& subindex,
                                 std::string& textId) const {
    if (!IsId(variableId)) return false;
    if (!subindex.empty()) {
        if (m_datatypeManager->GetItemNameTextId(subindex, textId)) return true;
        // Subindex "0" stands for the whole variable and falls back to its name; another subindex
        // without a name of its own is refused, so that it does not show the variable's name.
        if (subindex != "0") return false;
    }
    textId = m_name.GetTextId();
    return true;
}
