/*
 * Cuts list parts out of three borrowed buffers: process data, force values and force masks. Part
 * runs the same offset and count through CopyFrom for each of them, so the three arrays of a part
 * line up byte for byte.
 */
#include "ui/pages/IoSideSource.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

void CopyFrom(std::array<uint8_t, IoListPart::kCapacity>& out, const uint8_t* source, int length, int offset,
              int count) {
    if (source == nullptr || offset < 0 || offset >= length) return;
    // The smallest limit wins: length 10, offset 8 and count 4 copy two bytes, and the rest of out
    // keeps what it held.
    const int n = std::min({count, length - offset, IoListPart::kCapacity});
    if (n > 0) std::memcpy(out.data(), source + offset, static_cast<size_t>(n));
}

}  // namespace

IoSideSource::IoSideSource(const uint8_t* data, int dataLength, const uint8_t* forceValues,
                           const uint8_t* forceMasks, int forceLength)
    : m_pData(data),
      m_nDataLength(data == nullptr ? 0 : std::max(dataLength, 0)),
      m_pForceValues(forceValues),
      m_pForceMasks(forceMasks),
      m_nForceLength(std::max(forceLength, 0)) {}

IoListPart IoSideSource::Part(int offset, int count, int32_t kind) const {
    IoListPart part;
    part.wByteCount = static_cast<uint16_t>(std::clamp(count, 0, 0xFFFF));
    part.nKind = kind;
    CopyFrom(part.data, m_pData, m_nDataLength, offset, count);
    CopyFrom(part.forceValue, m_pForceValues, m_nForceLength, offset, count);
    CopyFrom(part.forceMask, m_pForceMasks, m_nForceLength, offset, count);
    return part;
}
