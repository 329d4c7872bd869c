#pragma once

#include <cstdint>

#include "ui/pages/IoListPart.h"

// One side (inputs or outputs) of a unit as the hub hands it out: its process data and the two
// halves of its force block, each with the bytes it holds. Parts are cut from it by offset and
// count; whatever lies past a source's bytes is taken as 0, so nothing is read past them.
class IoSideSource {
public:
    IoSideSource() = default;
    IoSideSource(const uint8_t* data, int dataLength, const uint8_t* forceValues, const uint8_t* forceMasks,
                 int forceLength);

    int DataLength() const { return m_nDataLength; }
    // count bytes from offset of each source; the part's byte count is count.
    IoListPart Part(int offset, int count, int32_t kind) const;

private:
    const uint8_t* m_pData = nullptr;
    int m_nDataLength = 0;
    const uint8_t* m_pForceValues = nullptr;
    const uint8_t* m_pForceMasks = nullptr;
    int m_nForceLength = 0;
};
