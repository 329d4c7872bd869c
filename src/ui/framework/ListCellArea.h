#pragma once

#include <cstdint>

// The bit source of a number cell: the bytes drawn (not owned), two words that only lists with
// their own bit painter read, and the byte count (the painter uses its low 16 bits). Every
// member starts at 0.
struct ListCellArea {
    const uint8_t* pBytes = nullptr;
    uint32_t dwExtra1 = 0;
    uint32_t dwExtra2 = 0;
    uint32_t dwByteCount = 0;
};
