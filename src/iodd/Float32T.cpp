/*
 * Answers the fixed size of a float; a subindex makes no difference and is ignored.
 */
#include "iodd/Float32T.h"

bool Float32T::GetSize(IsduItemInfo& info, std::string&, bool&) const {
    info.bitLength = 32;
    info.byteLength = 4;
    return true;
}

bool Float32T::GetSubindexSize(const std::string&, IsduItemInfo& info, std::string& refDatatypeId, bool& isRef) const {
    return GetSize(info, refDatatypeId, isRef);
}
