#pragma once

#include "iodd/datatypes/DatatypeT.h"

// The datatype behind "ProcessDataInUnionT" and "ProcessDataOutUnionT": it knows its type name,
// id and name; every value operation on it yields nothing.
class ProcessDataUnionT : public DatatypeT {
public:
    explicit ProcessDataUnionT(std::string typeName) : m_typeName(std::move(typeName)) {}

    std::unique_ptr<DatatypeT> CreateNew() const override { return std::make_unique<ProcessDataUnionT>(m_typeName); }
    std::string GetTypeName() const override { return m_typeName; }
    // Reads an element named like its type name: the id and the name.
    bool ReadFromXml(const XmlElement& element) override;
    bool GetSize(IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const override;
    bool DecodeToText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount, std::string& valueText,
                      bool& valueIsTextId, bool& valueIsDatatypeRef) const override;
    bool DecodeToPlainText(const std::string& subindex, const uint8_t* bytes, uint8_t byteCount,
                           std::string& valueText, bool& valueIsDatatypeRef) const override;
    bool GetSingleValues(const std::string& ownerId, const std::string& subindex, SingleValueMap& values,
                         std::string& refDatatypeId, bool& isRef) const override;

private:
    std::string m_typeName;
};
