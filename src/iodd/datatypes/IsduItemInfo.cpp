/*
 * Fills the size and location fields of a device value from numbers or from attribute texts.
 */
#include "iodd/datatypes/IsduItemInfo.h"

#include "iodd/xml/NumberText.h"

IsduItemInfo::IsduItemInfo(uint16_t itemIndex, uint8_t itemSubindex, uint8_t itemByteLength, uint8_t* itemData)
    : bitLength(static_cast<uint16_t>(itemByteLength * 8)),
      byteLength(itemByteLength),
      index(itemIndex),
      subindex(itemSubindex),
      data(itemData) {}

void IsduItemInfo::SetBitLength(const std::string& text) {
    const int64_t bits = ParseSignedText(text).value;
    // A negative text leaves both lengths as they were.
    if (bits < 0) return;
    bitLength = static_cast<uint16_t>(bits);
    byteLength = static_cast<uint8_t>(bits / 8);
}

void IsduItemInfo::SetIndexFromText(const std::string& text) {
    // Going through uint64_t makes the wrap well defined: "-1" gives 65535 and "65537" gives 1.
    index = static_cast<uint16_t>(static_cast<uint64_t>(ParseSignedText(text).value) & 0xFFFFu);
}
