/*
 * Reads one item of a record and forwards size, decoding, encoding and value queries to its
 * datatype. Each query follows the same path: an inline datatype answers directly, otherwise a
 * reference sets isRef (or valueIsDatatypeRef) and hands back the datatype id, and with neither
 * the result is false. The class sets these flags but does not clear them on the reference path,
 * so callers start with false.
 */
#include "iodd/datatypes/RecordItem.h"

#include "iodd/xml/NumberText.h"

bool RecordItem::ReadFromXml(const XmlElement& element) {
    // Clearing comes before the name test, so an element of another kind leaves the item empty.
    Clear();
    if (element.name != "RecordItem") return false;
    m_subindex.ReadFromElement(element);
    m_bitOffset.ReadFromElement(element);
    m_accessRightRestriction.ReadFromElement(element);
    for (const XmlElement& child : element.children) {
        if (m_name.ReadFrom(child) || m_description.ReadFrom(child)) continue;
        if (child.name == "SimpleDatatype") m_element.ReadFromXml(child);
        if (child.name == "DatatypeRef") m_datatypeRef.ReadFrom(child);
    }
    int32_t offset = 0;
    // The number itself is dropped here; only its readability counts. GetBitOffset parses the text
    // again at each call.
    return ParseStrictDecimal(m_bitOffset.GetValue(), offset);
}

void RecordItem::Clear() {
    m_subindex.Reset();
    m_bitOffset.Reset();
    m_accessRightRestriction.Reset();
    m_element.Reset();
    m_datatypeRef.Reset();
    m_name.Reset();
    m_description.Reset();
}

int32_t RecordItem::GetBitOffset() const {
    int32_t offset = 0;
    ParseStrictDecimal(m_bitOffset.GetValue(), offset);
    return offset;
}

bool RecordItem::GetNameTextId(std::string& textId) const {
    textId = m_name.GetTextId();
    return true;
}

bool RecordItem::GetNameTextIdForSubindex(const std::string& subindex, std::string& textId) const {
    if (!m_subindex.Equals(subindex)) return false;
    textId = m_name.GetTextId();
    return true;
}

bool RecordItem::GetAccessRightRestriction(std::string& text) const {
    // The text is overwritten even when the attribute is absent; the result tells the two cases
    // apart.
    text = m_accessRightRestriction.GetValue();
    return m_accessRightRestriction.IsPresent();
}

bool RecordItem::GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const {
    // Written before the datatype is chosen, so the position is known for a reference too. In that
    // case the lengths stay as the caller passed them.
    info.bitOffset = static_cast<uint16_t>(GetBitOffset());
    if (m_element.IsPresent()) return m_element.GetSize(info, refDatatypeId, isRef);
    if (!m_datatypeRef.IsReference()) return false;
    isRef = true;
    m_datatypeRef.GetDatatypeId(refDatatypeId);
    return true;
}

bool RecordItem::DecodeToText(const uint8_t* bytes, uint8_t byteCount, std::string& valueText, bool& valueIsTextId,
                              bool& valueIsDatatypeRef) const {
    if (m_element.IsPresent()) return m_element.DecodeToText(bytes, byteCount, valueText, valueIsTextId, valueIsDatatypeRef);
    if (!m_datatypeRef.IsReference()) return false;
    valueIsDatatypeRef = true;
    // The id travels in valueText, and the bytes are not looked at.
    m_datatypeRef.GetDatatypeId(valueText);
    return true;
}

bool RecordItem::DecodeToPlainText(const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                                   bool& valueIsDatatypeRef) const {
    if (m_element.IsPresent()) return m_element.DecodeToPlainText(bytes, byteCount, valueText, valueIsDatatypeRef);
    if (!m_datatypeRef.IsReference()) return false;
    valueIsDatatypeRef = true;
    m_datatypeRef.GetDatatypeId(valueText);
    return true;
}

bool RecordItem::EncodeFromText(const std::string& valueText, std::span<uint8_t> buffer, uint8_t& byteCount,
                                std::string& refDatatypeId, bool& isRef) const {
    // An inline datatype takes precedence over a reference. For a reference, true means only that
    // an id was given: buffer and byteCount are untouched, so isRef has to be tested before they
    // are used.
    if (m_element.IsPresent()) return m_element.EncodeFromText(valueText, buffer, byteCount, refDatatypeId, isRef);
    if (!m_datatypeRef.IsReference()) return false;
    isRef = true;
    m_datatypeRef.GetDatatypeId(refDatatypeId);
    return true;
}

bool RecordItem::GetSingleValues(const std::string& ownerId, const std::string& subindex, SingleValueMap& values,
                                 std::string& refDatatypeId, bool& isRef) const {
    if (m_element.IsPresent()) {
        m_element.GetSingleValues(ownerId, subindex, values, refDatatypeId, isRef);
        // True even if the inline datatype reports no single values, since its result is dropped.
        return true;
    }
    if (!m_datatypeRef.IsReference()) return false;
    isRef = true;
    m_datatypeRef.GetDatatypeId(refDatatypeId);
    return true;
}

bool RecordItem::GetValueType(const DatatypeT*& valueType, std::string& refDatatypeId, bool& isRef) const {
    if (m_element.IsPresent()) {
        valueType = m_element.GetDatatype();
        return valueType != nullptr;
    }
    if (!m_datatypeRef.IsReference()) return false;
    isRef = true;
    m_datatypeRef.GetDatatypeId(refDatatypeId);
    return true;
}
