#pragma once

#include <map>
#include <memory>

#include "iodd/datatypes/ComplexDatatypeT.h"
#include "iodd/datatypes/RecordItem.h"

// A value made of items. An item of bit length L at "bitOffset" o in a record of N bits (the
// record's bit length rounded up to whole octets) occupies the L bits that start at bit index
// N - o - L of the record's bytes.
class RecordT : public ComplexDatatypeT {
public:
    std::unique_ptr<DatatypeT> CreateNew() const override { return std::make_unique<RecordT>(); }
    std::string GetTypeName() const override { return "RecordT"; }
    bool ReadFromXml(const XmlElement& element) override;
    // An item with subindex access has a size of its own; without it the item is a sub-element:
    // subindex 0, the record's byte length, the item's bit length and offset.
    bool GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                         bool& isRef) const override;
    bool GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const override;
    // Items under the decimal subindexes 0 to 254, highest first.
    std::vector<std::string> GetSubindexList() const override;
    // The bytes are the item's own value, not the whole record.
    bool DecodeToText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                      bool& valueIsTextId, bool& valueIsDatatypeRef) const override;
    bool DecodeToPlainText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                           std::string& valueText, bool& valueIsDatatypeRef) const override;
    // The item's value alone; placing it into the record's bytes is the caller's work.
    bool EncodeFromText(const std::string& subindex, const std::string& valueText, std::span<uint8_t> buffer,
                        uint8_t& byteCount, std::string& refDatatypeId, bool& isRef) const override;
    bool GetSingleValues(const std::string& ownerId, const std::string& subindex, SingleValueMap& values,
                         std::string& refDatatypeId, bool& isRef) const override;
    // The whole record's bytes as one row per item, in ascending subindex order.
    bool AppendRows(const uint8_t* bytes, uint8_t byteCount, std::vector<DatatypeValueRow>& rows) const override;
    bool GetAccessRightRestriction(const std::string& subindex, std::string& text) const override;
    bool GetItemNameTextId(const std::string& subindex, std::string& textId) const override;
    bool GetValueType(const std::string& subindex, const DatatypeT*& valueType, std::string& refDatatypeId,
                      bool& isRef) const override;

    void ClearItems() { m_items.clear(); }

    // Subindexes probed by the ordered walks.
    static constexpr int kLastListedSubindex = 254;

private:
    const RecordItem* FindItem(const std::string& subindex) const;
    // The declared bit length within what a size's bit length holds.
    int64_t RecordBits() const;
    uint8_t RecordByteLength() const;

    XmlAttribute m_bitLength{"bitLength"};
    std::map<std::string, std::unique_ptr<RecordItem>> m_items;
};
