#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "iodd/datatypes/DatatypeValueRow.h"
#include "iodd/datatypes/IoddTypeCode.h"
#include "iodd/datatypes/IsduItemInfo.h"
#include "iodd/datatypes/SingleValueEntry.h"
#include "iodd/datatypes/ValueRangeBounds.h"
#include "iodd/xml/XmlTextRef.h"

// An IODD datatype: what type a device value is, how large it is and where it lies, how its bytes
// read as text and how a text becomes bytes, and which values and ranges it names.
//
// Device values are big-endian; bit i of a byte buffer is mask 0x80 >> (i % 8) of byte i / 8.
// Decoders read no byte at or beyond the byte count they are given; encoders write nothing
// beyond the buffer they are given.
class DatatypeT {
public:
    DatatypeT() = default;
    DatatypeT(const DatatypeT&) = delete;
    DatatypeT& operator=(const DatatypeT&) = delete;
    virtual ~DatatypeT() = default;

    IoddTypeCode GetTypeCode() const { return TypeCodeFromName(GetTypeName()); }
    virtual bool GetValueRanges(std::vector<ValueRangeBounds>& ranges) const;
    // A new object of the same class in its default state.
    virtual std::unique_ptr<DatatypeT> CreateNew() const = 0;
    virtual std::string GetTypeName() const;
    virtual bool ReadFromXml(const XmlElement& element);
    virtual bool GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                                 bool& isRef) const;
    virtual bool GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const = 0;
    virtual std::vector<std::string> GetSubindexList() const;
    // The value as display text: a SingleValue or ValueRange name text id (valueIsTextId), the
    // value itself, or a datatype id still to be decoded (valueIsDatatypeRef).
    virtual bool DecodeToText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                              std::string& valueText, bool& valueIsTextId, bool& valueIsDatatypeRef) const;
    // The value itself, without names.
    virtual bool DecodeToPlainText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                                   std::string& valueText, bool& valueIsDatatypeRef) const;
    virtual bool EncodeFromText(const std::string& subindex, const std::string& valueText, std::span<uint8_t> buffer,
                                uint8_t& byteCount, std::string& refDatatypeId, bool& isRef) const;
    // ownerId is the variable or datatype id through which the caller reached this datatype.
    virtual bool GetSingleValues(const std::string& ownerId, const std::string& subindex, SingleValueMap& values,
                                 std::string& refDatatypeId, bool& isRef) const = 0;
    virtual bool AppendRows(const uint8_t* bytes, uint8_t byteCount, std::vector<DatatypeValueRow>& rows) const;
    virtual bool GetAccessRightRestriction(const std::string& subindex, std::string& text) const;
    // The datatype of the value a subindex addresses: a simple datatype answers itself, a record
    // its item's datatype, an array its element's (the whole array for subindex 0 or none); a
    // datatype given by reference answers the reference.
    virtual bool GetValueType(const std::string& subindex, const DatatypeT*& valueType, std::string& refDatatypeId,
                              bool& isRef) const;
    virtual bool GetItemNameTextId(const std::string& subindex, std::string& textId) const;

    // A record item or array element typed by DatatypeRef leaves its type to the datatype
    // collection: the operations above answer with the reference (the datatype id and the
    // reference flag), and the collection asks again here with that datatype in the reference's
    // place. By default the referenced datatype answers for the item's own value, its size written
    // over what this datatype wrote (subindex null: the whole value's size).
    virtual bool GetSizeWithReferenced(const DatatypeT& referenced, const std::string* subindex,
                                       IsduItemInfo& info) const;
    virtual bool DecodeToTextWithReferenced(const DatatypeT& referenced, const std::string& subindex,
                                            const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                                            bool& valueIsTextId) const;
    virtual bool DecodeToPlainTextWithReferenced(const DatatypeT& referenced, const std::string& subindex,
                                                 const uint8_t* bytes, uint8_t byteCount,
                                                 std::string& valueText) const;

    // Copies the id; answers whether the file gave one.
    bool GetId(std::string& id) const;
    std::string GetNameTextId() const { return m_name.GetTextId(); }

    static IoddTypeCode TypeCodeFromName(const std::string& typeName);
    // Copies count bits, MSB-first numbering; false (nothing copied) when either range lies
    // outside its buffer.
    static bool CopyBitField(uint8_t* destination, size_t destinationBits, size_t destinationStart,
                             const uint8_t* source, size_t sourceBits, size_t sourceStart, size_t count);

protected:
    // Whether the element carries "xsi:type" equal to this type's name.
    bool HasOwnXsiType(const XmlElement& element) const;

    XmlAttribute m_id{"id"};
    XmlTextRef m_name{"Name"};
};
