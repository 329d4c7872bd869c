/*
 * Sizes a boolean as one bit that takes a whole octet when it stands alone.
 */
#include "iodd/BooleanT.h"

#include "iodd/NumberText.h"

bool BooleanT::GetSize(IsduItemInfo& info, std::string&, bool&) const {
    info.bitLength = 1;
    info.byteLength = 1;
    return true;
}

bool BooleanT::GetSubindexSize(const std::string& subindex, IsduItemInfo& info, std::string&, bool&) const {
    // For a sub-element, byteLength and subindex stay as the enclosing type set them.
    if (!info.isSubElement) {
        info.byteLength = 1;
        info.subindex = static_cast<uint8_t>(ParseSignedText(subindex).value);
    }
    info.bitLength = 1;
    return true;
}

void BooleanT::AddDefaultSingleValues(SingleValueMap& values) {
    values["00"] = SingleValueEntry{"false", 0, 0};
    values["0xFF"] = SingleValueEntry{"true", 0, 0};
}
