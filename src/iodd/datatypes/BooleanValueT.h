#pragma once

#include "iodd/datatypes/SingleValueT.h"

// A SingleValue of a BooleanT: the value is true exactly when it is written "true".
class BooleanValueT : public SingleValueT {
public:
    BooleanValueT() : SingleValueT(IoddType::kBooleanT) {}

    // Files write boolean values as "true"/"false" and as "1"/"0" alike.
    bool Matches(const std::string& valueText) const override;
    std::unique_ptr<SingleValueT> CreateNew() const override { return std::make_unique<BooleanValueT>(); }
    bool ReadValue(const XmlAttributePair& attribute) override;

    bool GetParsedValue() const { return m_parsed; }

private:
    bool m_parsed = false;
};
