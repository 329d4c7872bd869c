#pragma once

#include <cstdint>
#include <string>

#include "iodd/datatypes/DatatypeT.h"
#include "iodd/datatypes/IoddTypeCode.h"

// What the shown form of a value depends on in its datatype: the kind of value and, for integers,
// the bit length whose bits a "Bin" or "Hex" row shows, signed ones as two's complement.
struct ShownType {
    IoddTypeCode code = IoddType::kUnknown;
    // 2 to 64 for an integer whose length is known, 0 otherwise.
    int bitLength = 0;

    static ShownType Of(const DatatypeT& type);
    bool IsInteger() const { return code == IoddType::kIntegerT || code == IoddType::kUIntegerT; }
    bool IsSigned() const { return code == IoddType::kIntegerT; }
    // The low bitLength bits of a value, as a row shows them in binary or hexadecimal.
    uint64_t Bits(uint64_t value) const;
    // The value of bitLength bits: a signed integer's bits read as two's complement, in decimal.
    // False when the bits do not fit in the length.
    bool ValueOfBits(uint64_t bits, std::string& text) const;
};
