#pragma once

#include "iodd/datatypes/ComplexDatatypeT.h"
#include "iodd/datatypes/DatatypeRefHolder.h"
#include "iodd/datatypes/SimpleDatatypeHolder.h"

// count elements of one simple datatype, given inline or by reference to the datatype
// collection. Subindex 0 (or none) is the whole array, subindex i element i.
class ArrayT : public ComplexDatatypeT {
public:
    std::unique_ptr<DatatypeT> CreateNew() const override { return std::make_unique<ArrayT>(); }
    std::string GetTypeName() const override { return "ArrayT"; }
    bool ReadFromXml(const XmlElement& element) override;
    bool GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                         bool& isRef) const override;
    bool GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const override;
    // "1" to count, also for an array the device sends only whole: its elements are then sized
    // as bits of the whole array (isSubElement), as the items of such a record are.
    std::vector<std::string> GetSubindexList() const override;
    // The element type's values; an element type given by reference answers its datatype id.
    bool GetSingleValues(const std::string& ownerId, const std::string& subindex, SingleValueMap& values,
                         std::string& refDatatypeId, bool& isRef) const override;
    // Subindex 0 or none: the elements' plain texts joined with ","; any other subindex: the bytes
    // are that one element, decoded as the element type decodes it (a named value as its text
    // id). An element type given by reference answers its datatype id instead.
    bool DecodeToText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                      bool& valueIsTextId, bool& valueIsDatatypeRef) const override;
    bool DecodeToPlainText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                           std::string& valueText, bool& valueIsDatatypeRef) const override;
    bool GetValueType(const std::string& subindex, const DatatypeT*& valueType, std::string& refDatatypeId,
                      bool& isRef) const override;
    // One element (subindex 1 to count) by its own datatype; the whole array is not typed as text.
    bool EncodeFromText(const std::string& subindex, const std::string& valueText, std::span<uint8_t> buffer,
                        uint8_t& byteCount, std::string& refDatatypeId, bool& isRef) const override;
    // One row per element, then one reference row when the element type is given by reference.
    bool AppendRows(const uint8_t* bytes, uint8_t byteCount, std::vector<DatatypeValueRow>& rows) const override;
    // The referenced datatype is the element type.
    bool GetSizeWithReferenced(const DatatypeT& referenced, const std::string* subindex,
                               IsduItemInfo& info) const override;
    bool DecodeToTextWithReferenced(const DatatypeT& referenced, const std::string& subindex,
                                    const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                                    bool& valueIsTextId) const override;
    bool DecodeToPlainTextWithReferenced(const DatatypeT& referenced, const std::string& subindex,
                                         const uint8_t* bytes, uint8_t byteCount,
                                         std::string& valueText) const override;

    const SimpleDatatypeHolder& GetElement() const { return m_element; }
    const DatatypeRefHolder& GetDatatypeRef() const { return m_datatypeRef; }

    // Subindexes are 8 bits wide: no more elements than this are listed.
    static constexpr int64_t kMaxListedElements = 255;

private:
    int64_t ElementCount() const;
    // The whole array (subindex null, "0" or empty) or one element, sized by the element type.
    bool SizeWithElement(const DatatypeT& element, const std::string* subindex, IsduItemInfo& info) const;
    // The inline element type, or null when the element is given by reference or not at all.
    const DatatypeT* InlineElement() const { return m_element.GetDatatype(); }
    // Sets the reference outputs when the element type is given by reference.
    bool ReportReference(std::string& refDatatypeId, bool& isRef) const;
    static bool ElementSize(const DatatypeT& element, IsduItemInfo& size);
    // Element position (from 1) of the packed array, right-aligned in a zeroed work area of the
    // element's octets. Elements are packed as IO-Link packs them: element i starts (count - i) x
    // bit length bits above the least significant bit of the whole value, so element 1 comes first.
    // Bits beyond the given bytes read as zero.
    std::vector<uint8_t> CutElement(const uint8_t* bytes, uint8_t byteCount, int64_t position,
                                    const IsduItemInfo& size) const;
    bool DecodeWholeArray(const DatatypeT& element, const uint8_t* bytes, uint8_t byteCount,
                          std::string& valueText) const;
    // Subindex 0 or none: the whole array; otherwise the bytes are that one element, named by
    // its SingleValue's text id when it has one.
    bool DecodeWithElement(const DatatypeT& element, const std::string& subindex, const uint8_t* bytes,
                           uint8_t byteCount, std::string& valueText, bool& valueIsTextId) const;

    XmlAttribute m_count{"count"};
    SimpleDatatypeHolder m_element;
    DatatypeRefHolder m_datatypeRef;
};
