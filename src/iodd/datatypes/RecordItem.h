#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "iodd/datatypes/DatatypeRefHolder.h"
#include "iodd/datatypes/IsduItemInfo.h"
#include "iodd/datatypes/SimpleDatatypeHolder.h"
#include "iodd/xml/XmlTextRef.h"

// One "RecordItem" of a record: its subindex, its bit offset from the least significant bit of
// the record, and its simple datatype (inline or by reference).
class RecordItem {
public:
    RecordItem() = default;
    RecordItem(const RecordItem&) = delete;
    RecordItem& operator=(const RecordItem&) = delete;

    // False for another element name, and for an item without a decimal "bitOffset": such an item
    // could not be placed in the record.
    bool ReadFromXml(const XmlElement& element);
    void Clear();

    std::string GetSubindex() const { return m_subindex.GetValue(); }
    int32_t GetBitOffset() const;
    bool GetNameTextId(std::string& textId) const;
    bool GetNameTextIdForSubindex(const std::string& subindex, std::string& textId) const;
    bool GetAccessRightRestriction(std::string& text) const;
    // Writes bitOffset, then the item datatype's size; a reference answers its datatype id.
    bool GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const;
    // The item's own value bytes, not the whole record.
    bool DecodeToText(const uint8_t* bytes, uint8_t byteCount, std::string& valueText, bool& valueIsTextId,
                      bool& valueIsDatatypeRef) const;
    bool DecodeToPlainText(const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                           bool& valueIsDatatypeRef) const;
    bool EncodeFromText(const std::string& valueText, std::span<uint8_t> buffer, uint8_t& byteCount,
                        std::string& refDatatypeId, bool& isRef) const;
    bool GetValueType(const DatatypeT*& valueType, std::string& refDatatypeId, bool& isRef) const;
    bool GetSingleValues(const std::string& ownerId, const std::string& subindex, SingleValueMap& values,
                         std::string& refDatatypeId, bool& isRef) const;

private:
    XmlAttribute m_subindex{"subindex"};
    XmlAttribute m_bitOffset{"bitOffset"};
    XmlAttribute m_accessRightRestriction{"accessRightRestriction"};
    SimpleDatatypeHolder m_element;
    DatatypeRefHolder m_datatypeRef;
    XmlTextRef m_name{"Name"};
    XmlTextRef m_description{"Description"};
};
