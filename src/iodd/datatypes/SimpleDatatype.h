#pragma once

#include <memory>
#include <string>

#include "iodd/datatypes/DatatypeT.h"
#include "iodd/datatypes/SingleValueManage.h"

// A datatype of one simple value, with its SingleValues. Bare objects of this class have no type
// name and answer type code 13.
class SimpleDatatype : public DatatypeT {
public:
    SimpleDatatype() : SimpleDatatype(IoddType::kUnknown, {}) {}

    std::unique_ptr<DatatypeT> CreateNew() const override { return CreateNewSimple(); }
    std::string GetTypeName() const override { return m_typeName; }
    bool ReadFromXml(const XmlElement& element) override;
    bool GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const override;
    bool GetSingleValues(const std::string& ownerId, const std::string& subindex, SingleValueMap& values,
                         std::string& refDatatypeId, bool& isRef) const override;
    // The types without names (octet strings, strings, times) decode through FormatBytes.
    bool DecodeToText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                      bool& valueIsTextId, bool& valueIsDatatypeRef) const override;
    bool DecodeToPlainText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                           std::string& valueText, bool& valueIsDatatypeRef) const override;
    // One row: the datatype's name and the decoded value.
    bool AppendRows(const uint8_t* bytes, uint8_t byteCount, std::vector<DatatypeValueRow>& rows) const override;

    // The name text id of a decoded value: from the SingleValues (and in number types the
    // ValueRanges).
    virtual bool FindValueName(const std::string& valueText, std::string& nameTextId) const;
    // The type's own conversion of bytes to text (octet strings, strings, times).
    virtual bool FormatBytes(const uint8_t* bytes, uint8_t byteCount, std::string& text) const;
    virtual bool FindSingleValueName(const std::string& valueText, std::string& nameTextId) const;
    virtual std::unique_ptr<SimpleDatatype> CreateNewSimple() const;

    const SingleValueManage& GetSingleValueManage() const { return *m_singleValues; }

protected:
    SimpleDatatype(IoddTypeCode typeCode, std::string typeName);

    // The size of a subindex of the simple value: its whole size, and the subindex number when
    // withSubindex. A record item that its record (without subindex access) has already marked as
    // a sub-element lies inside the record's octets: only its bit length is written, the record's
    // byte length and subindex 0 stay.
    bool SubindexSize(const std::string& subindex, bool withSubindex, IsduItemInfo& info) const;
    // The name text id of the value when the datatype names it, else the value itself.
    bool NameOrValue(const std::string& value, std::string& valueText, bool& valueIsTextId) const;

    IoddTypeCode m_typeCode;
    std::unique_ptr<SingleValueManage> m_singleValues;
    std::string m_typeName;
};
