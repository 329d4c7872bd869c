#pragma once

#include "iodd/ComplexDatatypeT.h"
#include "iodd/DatatypeRefHolder.h"
#include "iodd/SimpleDatatypeHolder.h"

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
    std::vector<std::string> GetSubindexList() const override;
    bool GetSingleValues(const std::string& ownerId, const std::string& subindex, SingleValueMap& values,
                         std::string& refDatatypeId, bool& isRef) const override;

    const SimpleDatatypeHolder& GetElement() const { return m_element; }
    const DatatypeRefHolder& GetDatatypeRef() const { return m_datatypeRef; }

    // Subindexes are 8 bits wide: no more elements than this are listed.
    static constexpr int64_t kMaxListedElements = 255;

private:
    XmlAttribute m_count{"count"};
    SimpleDatatypeHolder m_element;
    DatatypeRefHolder m_datatypeRef;
};
