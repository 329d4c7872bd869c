#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "iodd/datatypes/DatatypeT.h"

// Holds the datatype of one place of an IODD file that carries one (a "Datatype" of a variable,
// of a process-data part or of the datatype collection). The datatype is made from one of twelve
// prototypes chosen by "xsi:type"; every value operation is forwarded to it, with a fixed answer
// while the manager holds nothing.
class DatatypeManager {
public:
    DatatypeManager() = default;
    DatatypeManager(const DatatypeManager&) = delete;
    DatatypeManager& operator=(const DatatypeManager&) = delete;
    ~DatatypeManager() = default;

    // Only a "Datatype", "ProcessDataInUnionT" or "ProcessDataOutUnionT" element with "xsi:type"
    // changes the manager, so every child of an owner can be offered in turn. An unknown type
    // leaves the manager empty.
    bool ReadFromXml(const XmlElement& element);
    bool HasDatatype() const { return m_hasDatatype; }
    void Clear();
    const DatatypeT* GetDatatype() const { return m_datatype.get(); }

    IoddTypeCode GetTypeCode() const;
    bool GetDatatypeId(std::string& id) const;
    bool DecodeToText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                      bool& valueIsTextId, bool& valueIsDatatypeRef) const;
    bool DecodeToPlainText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                           std::string& valueText, bool& valueIsDatatypeRef) const;
    bool EncodeFromText(const std::string& subindex, const std::string& valueText, std::span<uint8_t> buffer,
                        uint8_t& byteCount, std::string& refDatatypeId, bool& isRef) const;
    bool GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const;
    bool GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                         bool& isRef) const;
    std::vector<std::string> GetSubindexList() const;
    bool GetSingleValues(const std::string& ownerId, const std::string& subindex, SingleValueMap& values,
                         std::string& refDatatypeId, bool& isRef) const;
    bool AppendRows(const uint8_t* bytes, uint8_t byteCount, std::vector<DatatypeValueRow>& rows) const;
    bool GetAccessRightRestriction(const std::string& subindex, std::string& text) const;
    bool GetItemNameTextId(const std::string& subindex, std::string& textId) const;
    bool GetValueType(const std::string& subindex, const DatatypeT*& valueType, std::string& refDatatypeId,
                      bool& isRef) const;

private:
    bool m_hasDatatype = false;
    std::unique_ptr<DatatypeT> m_datatype;
};
