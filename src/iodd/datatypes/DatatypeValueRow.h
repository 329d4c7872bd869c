#pragma once

#include <cstdint>
#include <string>

// One decoded display row.
struct DatatypeValueRow {
    // The decoded value; or a SingleValue's name text id (valueIsTextId); or a datatype id still to
    // be decoded through the datatype collection (valueIsDatatypeRef).
    std::string valueText;
    std::string nameTextId;
    uint8_t valueIsTextId = 0;
    uint8_t valueIsDatatypeRef = 0;
    // Bit (MSB-first from bit 0 of the decoded buffer) at which a referenced value starts.
    uint16_t refBitOffset = 0;
    // The record item's "subindex" text for record rows.
    std::string subindexText;
};
