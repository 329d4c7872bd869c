#pragma once

#include <cstdint>

#include "iodd/datatypes/SingleValueT.h"

// A SingleValue of an IntegerT, parsed as a 32-bit signed number, decimal or "0x" hexadecimal.
class IntegerValueT : public SingleValueT {
public:
    IntegerValueT() : SingleValueT(IoddType::kIntegerT) {}

    bool Matches(const std::string& valueText) const override;
    std::unique_ptr<SingleValueT> CreateNew() const override { return std::make_unique<IntegerValueT>(); }
    bool ReadValue(const XmlAttributePair& attribute) override;

    int32_t GetParsedValue() const { return m_parsed; }

    // Decimal or "0x" hexadecimal text to 32 bits signed ("0x1F" is 31, "-0x10" is -16); false
    // when it does not fit (the value is then the nearest limit).
    static bool ParseValue(const std::string& text, int32_t& value);

private:
    int32_t m_parsed = 0;
};
