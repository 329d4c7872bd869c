/*
 * Reports the constant size of 64 bits in 8 octets, and for a subindex also passes its number on
 * in info.
 */
#include "iodd/TimeSpanT.h"

#include "iodd/NumberText.h"

bool TimeSpanT::GetSize(IsduItemInfo& info, std::string&, bool&) const {
    info.bitLength = 64;
    info.byteLength = 8;
    return true;
}

bool TimeSpanT::GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string& refDatatypeId,
                         bool& isRef) const {
    info.subindex = static_cast<uint8_t>(ParseSignedText(subindex).value);
    return GetSize(info, refDatatypeId, isRef);
}
