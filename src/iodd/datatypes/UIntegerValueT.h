#pragma once

#include <cstdint>

#include "iodd/datatypes/SingleValueT.h"

// A SingleValue of a UIntegerT, parsed as a 32-bit unsigned number, decimal or "0x" hexadecimal.
class UIntegerValueT : public SingleValueT {
public:
    UIntegerValueT() : SingleValueT(IoddType::kUIntegerT) {}

    bool Matches(const std::string& valueText) const override;
    std::unique_ptr<SingleValueT> CreateNew() const override { return std::make_unique<UIntegerValueT>(); }
    bool ReadValue(const XmlAttributePair& attribute) override;

    uint32_t GetParsedValue() const { return m_parsed; }

    // "0x1F" is 31, "017" is 17 (no octal: the check and the encoders read it so); false when
    // the number does not fit in 32 bits (the value is then the largest 32-bit value).
    static bool ParseValue(const std::string& text, uint32_t& value);

private:
    uint32_t m_parsed = 0;
};
