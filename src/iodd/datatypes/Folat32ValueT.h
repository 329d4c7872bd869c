#pragma once

#include "iodd/datatypes/SingleValueT.h"

// A SingleValue of a Float32T, parsed as a decimal floating-point number.
class Folat32ValueT : public SingleValueT {
public:
    Folat32ValueT() : SingleValueT(IoddType::kFloat32T) {}

    bool Matches(const std::string& valueText) const override;
    std::unique_ptr<SingleValueT> CreateNew() const override { return std::make_unique<Folat32ValueT>(); }
    bool ReadValue(const XmlAttributePair& attribute) override;

    double GetParsedValue() const { return m_parsed; }

private:
    double m_parsed = 0.0;
};
