/*
 * Reads an array datatype from its XML and answers size, subindex and single-value questions by
 * asking the element type and applying the count. ReadFromXml has to run first. A type given by
 * reference is reported through refDatatypeId and isRef, for the caller to resolve.
 */
#include "iodd/ArrayT.h"

#include <algorithm>

#include "iodd/BooleanT.h"
#include "iodd/NumberText.h"

bool ArrayT::ReadFromXml(const XmlElement& element) {
    if (!HasOwnXsiType(element)) return false;
    m_id.ReadFromElement(element);
    m_subindexAccessSupported.ReadFromElement(element);
    m_count.ReadFromElement(element);
    // Without the reset a second read could keep the former element type.
    m_element.Reset();
    for (const XmlElement& child : element.children) {
        m_name.ReadFrom(child);
        m_element.ReadFromXml(child);
        m_datatypeRef.ReadFrom(child);
    }
    return true;
}

bool ArrayT::GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const {
    if (!m_element.GetSize(info, refDatatypeId, isRef)) return false;
    const int64_t count = m_count.DecimalValue();
    // Four elements of 2 bytes make 8.
    info.byteLength = static_cast<uint8_t>(info.byteLength * count);
    info.count = static_cast<uint8_t>(count);
    return true;
}

bool ArrayT::GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                             bool& isRef) const {
    if (!m_element.GetSize(info, refDatatypeId, isRef)) return false;
    const int64_t count = m_count.DecimalValue();
    const int64_t element = ParseSignedText(subindex).value;
    // For a single element byteLength stays that of the element; only subindex 0 spans the array.
    if (element == 0) info.byteLength = static_cast<uint8_t>(info.byteLength * count);
    info.count = static_cast<uint8_t>(count);
    info.bitOffset = static_cast<uint16_t>(info.bitLength * element);
    info.subindex = static_cast<uint8_t>(element);
    return true;
}

std::vector<std::string> ArrayT::GetSubindexList() const {
    std::vector<std::string> subindexes;
    if (!IsSubindexAccessSupported()) return subindexes;
    // A count of 300 lists subindexes 1 to 255.
    const int64_t count = std::min(m_count.DecimalValue(), kMaxListedElements);
    for (int64_t i = 1; i <= count; ++i) subindexes.push_back(FormatNumberText(i));
    return subindexes;
}

bool ArrayT::GetSingleValues(const std::string& ownerId, const std::string& subindex, SingleValueMap& values,
                             std::string& refDatatypeId, bool& isRef) const {
    // An array asked for on behalf of its own id would refer to itself, so the look-up ends.
    if (ownerId == m_id.GetValue()) return false;
    if (!m_element.GetSingleValues(ownerId, subindex, values, refDatatypeId, isRef)) return false;
    if (values.empty() && m_element.GetDatatype()->GetTypeCode() == IoddType::kBooleanT) {
        BooleanT::AddDefaultSingleValues(values);
    }
    return true;
}
