/*
 * Reports a fixed size of eight octets for a time span and turns its bytes into two signed 32-bit
 * numbers joined by a dot.
 */
#include "iodd/datatypes/TimeSpanT.h"

#include "iodd/xml/NumberText.h"

bool TimeSpanT::GetSize(IsduItemInfo& info, std::string&, bool&) const {
    info.bitLength = 64;
    info.byteLength = 8;
    return true;
}

bool TimeSpanT::GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string&, bool&) const {
    return SubindexSize(subindex, true, info);
}

bool TimeSpanT::FormatBytes(const uint8_t* bytes, uint8_t byteCount, std::string& text) const {
    if (byteCount == 0 || bytes == nullptr) return false;
    uint32_t halves[2] = {0, 0};
    // Most significant byte first; bytes beyond byteCount count as zero, so 00 00 00 05 alone
    // gives the halves 5 and 0.
    for (uint8_t i = 0; i < 8; ++i) halves[i / 4] = (halves[i / 4] << 8) | (i < byteCount ? bytes[i] : 0u);
    text = FormatNumberText(static_cast<int>(static_cast<int32_t>(halves[0]))) + "." +
           FormatNumberText(static_cast<int>(static_cast<int32_t>(halves[1])));
    return true;
}
