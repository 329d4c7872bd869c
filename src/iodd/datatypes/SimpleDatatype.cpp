/*
 * Gives datatypes of one value their shared reading, sizing and decoding. Reading fills the id,
 * the name and the SingleValues; decoding and AppendRows end in the virtual FormatBytes unless a
 * subclass replaces DecodeToText. FormatBytes and GetSize answer false here, so a subclass has to
 * override them to be decoded or sized, and SubindexSize builds on that GetSize.
 */
#include "iodd/datatypes/SimpleDatatype.h"

#include "iodd/xml/NumberText.h"

SimpleDatatype::SimpleDatatype(IoddTypeCode typeCode, std::string typeName)
    : m_typeCode(typeCode), m_singleValues(std::make_unique<SingleValueManage>()), m_typeName(std::move(typeName)) {}

bool SimpleDatatype::ReadFromXml(const XmlElement& element) {
    // Checked before anything is changed, so a refused element leaves the earlier content in
    // place.
    if (!HasOwnXsiType(element)) return false;
    m_id.ReadFromElement(element);
    // A repeated read replaces the SingleValues instead of adding to them.
    m_singleValues->Clear();
    for (const XmlElement& child : element.children) {
        m_name.ReadFrom(child);
        // The answer is not used: a SingleValue of an unknown class is left out and the datatype
        // still counts as read.
        m_singleValues->ReadSingleValue(child, m_typeCode);
    }
    return true;
}

bool SimpleDatatype::GetSize(IsduItemInfo&, std::string&, bool&) const { return false; }

bool SimpleDatatype::SubindexSize(const std::string& subindex, bool withSubindex, IsduItemInfo& info) const {
    std::string refDatatypeId;
    bool isRef = false;
    if (info.isSubElement) {
        // Sized into a local object, because GetSize would also overwrite the byte length that the
        // record has put into info.
        IsduItemInfo own;
        const bool sized = GetSize(own, refDatatypeId, isRef);
        info.bitLength = own.bitLength;
        return sized;
    }
    if (withSubindex) info.subindex = static_cast<uint8_t>(ParseSignedText(subindex).value);
    return GetSize(info, refDatatypeId, isRef);
}

bool SimpleDatatype::GetSingleValues(const std::string&, const std::string&, SingleValueMap& values, std::string&,
                                     bool&) const {
    return m_singleValues->GetSingleValues(values);
}

bool SimpleDatatype::FindValueName(const std::string& valueText, std::string& nameTextId) const {
    return m_singleValues->HasValues() && m_singleValues->FindName(valueText, nameTextId);
}

bool SimpleDatatype::FormatBytes(const uint8_t*, uint8_t, std::string&) const { return false; }

bool SimpleDatatype::FindSingleValueName(const std::string& valueText, std::string& nameTextId) const {
    return m_singleValues->FindName(valueText, nameTextId);
}

std::unique_ptr<SimpleDatatype> SimpleDatatype::CreateNewSimple() const { return std::make_unique<SimpleDatatype>(); }

bool SimpleDatatype::DecodeToText(const std::string&, const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                                  bool& valueIsTextId, bool&) const {
    valueIsTextId = false;
    return FormatBytes(bytes, byteCount, valueText);
}

bool SimpleDatatype::DecodeToPlainText(const std::string&, const uint8_t* bytes, uint8_t byteCount,
                                       std::string& valueText, bool&) const {
    return FormatBytes(bytes, byteCount, valueText);
}

bool SimpleDatatype::AppendRows(const uint8_t* bytes, uint8_t byteCount, std::vector<DatatypeValueRow>& rows) const {
    DatatypeValueRow row;
    if (m_name.HasTextId()) row.nameTextId = m_name.GetTextId();
    bool valueIsTextId = false;
    bool valueIsDatatypeRef = false;
    // The row is added only after decoding succeeded, so a failure leaves rows unchanged.
    if (!DecodeToText({}, bytes, byteCount, row.valueText, valueIsTextId, valueIsDatatypeRef)) return false;
    row.valueIsTextId = valueIsTextId;
    row.valueIsDatatypeRef = valueIsDatatypeRef;
    rows.push_back(std::move(row));
    return true;
}

bool SimpleDatatype::NameOrValue(const std::string& value, std::string& valueText, bool& valueIsTextId) const {
    std::string nameTextId;
    // With a SingleValue "3" named "TN_Open", the value "3" gives "TN_Open" and true, while an
    // unnamed "4" gives "4" and false.
    valueIsTextId = FindValueName(value, nameTextId);
    valueText = valueIsTextId ? nameTextId : value;
    return true;
}
