#pragma once

#include <cstdint>
#include <string>

// Size and location of one device value, as the datatypes answer it and the data hub keeps it.
struct IsduItemInfo {
    uint16_t bitLength = 0;
    // Octets the device transfers for the value.
    uint8_t byteLength = 0;
    uint16_t index = 0;
    // 0 is the whole variable.
    uint8_t subindex = 0;
    // Offset of the addressed element or item inside the whole variable.
    uint16_t bitOffset = 0;
    uint8_t count = 0;
    // The value bytes that go with a request; not owned.
    uint8_t* data = nullptr;
    // The item has no subindex of its own: the device value is the whole record (subindex 0) and
    // the item is bitLength bits at bitOffset in it.
    uint8_t isSubElement = 0;

    IsduItemInfo() = default;
    IsduItemInfo(uint16_t itemIndex, uint8_t itemSubindex, uint8_t itemByteLength, uint8_t* itemData);

    // A non-negative decimal text becomes bitLength and its eighth byteLength.
    void SetBitLength(const std::string& text);
    // The low 16 bits of a decimal text read the way strtol reads it ("0x64" gives 0).
    void SetIndexFromText(const std::string& text);
};
