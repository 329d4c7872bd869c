/*
 * Takes from a datatype what the shown form needs, and converts between an integer's value and the
 * bits of its length.
 */
#include "ui/iolink/values/ShownType.h"

#include "iodd/datatypes/IsduItemInfo.h"
#include "ui/iolink/values/CLocaleNumber.h"

ShownType ShownType::Of(const DatatypeT& type) {
    ShownType shown;
    shown.code = type.GetTypeCode();
    IsduItemInfo size;
    std::string refDatatypeId;
    bool isRef = false;
    // Any other length stays 0, which makes Bits return the value uncut.
    if (shown.IsInteger() && type.GetSize(size, refDatatypeId, isRef) && size.bitLength >= 2 &&
        size.bitLength <= 64)
        shown.bitLength = size.bitLength;
    return shown;
}

uint64_t ShownType::Bits(uint64_t value) const {
    // Shifting a 64-bit number by 64 is undefined, so the full length returns early.
    if (bitLength <= 0 || bitLength >= 64) return value;
    return value & ((uint64_t{1} << bitLength) - 1);
}

bool ShownType::ValueOfBits(uint64_t bits, std::string& text) const {
    if (Bits(bits) != bits) return false;
    // With 8 bits, 0xFE has its top bit set and reads as -2 when signed, 254 when unsigned.
    const bool negative = IsSigned() && bitLength > 0 && (bits >> (bitLength - 1)) != 0;
    if (!negative) {
        text = CLocaleNumber::FormatUnsigned(bits);
        return true;
    }
    // Sign-extended from the top bit of the length.
    const uint64_t extended = bitLength == 64 ? bits : bits | (~uint64_t{0} << bitLength);
    text = CLocaleNumber::FormatInteger(static_cast<int64_t>(extended));
    return true;
}
