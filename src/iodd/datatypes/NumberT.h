#pragma once

#include "iodd/datatypes/SimpleDatatype.h"
#include "iodd/datatypes/ValueRangeManage.h"

// A number datatype: SingleValues and ValueRanges. Bare objects answer type code 13.
class NumberT : public SimpleDatatype {
public:
    NumberT() = default;

    std::unique_ptr<SimpleDatatype> CreateNewSimple() const override { return std::make_unique<NumberT>(); }
    // Reads any element that carries "xsi:type", whatever its value.
    bool ReadFromXml(const XmlElement& element) override;
    bool GetValueRanges(std::vector<ValueRangeBounds>& ranges) const override;
    bool FindValueName(const std::string& valueText, std::string& nameTextId) const override;

    const ValueRangeManage& GetValueRangeManage() const { return m_valueRanges; }

protected:
    NumberT(IoddTypeCode typeCode, std::string typeName) : SimpleDatatype(typeCode, std::move(typeName)) {}

    ValueRangeManage m_valueRanges;
};
