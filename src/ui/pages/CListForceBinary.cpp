/*
 * Shows and edits the bytes of one port, cut out of a larger held block. SetPortRange sets the
 * window, and SetData and LoadMasks copy the window's values and own masks into arrays that count
 * from the port's first byte. SetReference keeps a whole half instead, so its arrays are indexed
 * by port offset plus byte. The window is applied while copying: set the range first, and hand
 * over data and masks again after it changes. Typing and clearing change a value and its mask
 * together, and GetData and GetMasks give back the two parallel arrays.
 */
#include "ui/pages/CListForceBinary.h"

#include <algorithm>
#include <cstring>

#include "ui/framework/reader/ReaderWords.h"

namespace {

// The part of a half of held bytes that the port covers.
int CoveredBytes(uint16_t offset, uint16_t length, uint16_t held) {
    // With 10 bytes held, offset 8 and length 4 give 2, and offset 10 gives 0. Testing the offset
    // first keeps the difference from going negative.
    return offset >= held ? 0 : std::min<int>(length, held - offset);
}

}  // namespace

int CListForceBinary::ByteIndex(int row, int column) const {
    if (row < 1 || column < 1) return -1;
    const int index = (row - 1) * kBytesPerRow + column - 1;
    if (index >= m_wPortLength || m_wPortOffset + index >= m_wHeldLength) return -1;
    return index;
}

bool CListForceBinary::ShowsDeviceForcing(int index) const {
    // The edit copy's own mask wins. The index must come from ByteIndex, which keeps offset plus
    // index below the held length and so inside the reference arrays.
    return m_bShowMasks && m_bHasReferenceMasks && m_ownMasks[index] == 0 &&
           m_referenceMasks[m_wPortOffset + index] != 0;
}

QString CListForceBinary::GetCellText(int row, int column) {
    if (row == 0 || column == 0) return CListBinary::GetCellText(row, column);
    const int index = ByteIndex(row, column);
    if (index < 0) return {};
    // A byte with a digit still pending is left to the base list, whatever its masks say.
    if (index == m_nCursor && !m_pending.isEmpty()) return CListBinary::GetCellText(row, column);
    if (!m_bShowMasks) return FormatByte(m_data[index]);
    // Only masked bits are shown: value 0x5A with mask 0x0F reads 0A.
    if (m_ownMasks[index] != 0) return FormatByte(m_data[index] & m_ownMasks[index]);
    if (ShowsDeviceForcing(index)) {
        const int at = m_wPortOffset + index;
        return FormatByte(m_referenceValues[at] & m_referenceMasks[at]);
    }
    return {};
}

QColor CListForceBinary::CellTextColour(int row, int column, const QColor& standard) {
    const int index = ByteIndex(row, column);
    return index >= 0 && ShowsDeviceForcing(index) ? kDeviceForcedText : standard;
}

QString CListForceBinary::StateWordOf(const QColor& colour, ColourUse use) const {
    if (use == ColourUse::Text && colour.rgba() == kDeviceForcedText.rgba()) return ReaderWords::Word(ReaderWords::kForced);
    if (use == ColourUse::Fill && colour.rgba() == kRangeFrame.rgba() && !m_frameWords.isEmpty()) return m_frameWords;
    return CListBinary::StateWordOf(colour, use);
}

void CListForceBinary::SetData(const uint8_t* bytes, int length) {
    ChangeTold([this, bytes, length] {
        m_wHeldLength = static_cast<uint16_t>(std::clamp(length, 0, kMaxSideBytes));
        const int covered = CoveredBytes(m_wPortOffset, m_wPortLength, m_wHeldLength);
        // Zeroing first keeps bytes beyond the covered part from showing the previous port's
        // values.
        m_data.fill(0);
        if (bytes != nullptr && covered > 0) std::memcpy(m_data.data(), bytes + m_wPortOffset, covered);
        m_wLength = static_cast<uint16_t>(covered);
        m_wValidCount = m_wLength;
    });
}

bool CListForceBinary::OnHexKey(int key) {
    // The cursor is read before the base handles the key, so the mask goes to the byte typed into
    // even if the base moves the cursor.
    const int index = m_nCursor;
    if (!CListBinary::OnHexKey(key)) return false;
    m_ownMasks[index] = 0xFF;
    return true;
}

bool CListForceBinary::OnClearKey(int key) {
    if (key != Qt::Key_Backspace && key != Qt::Key_Period) return false;
    m_data[m_nCursor] = 0;
    m_ownMasks[m_nCursor] = 0;
    m_pending.clear();
    return true;
}

uint16_t CListForceBinary::GetData(uint8_t* out, uint16_t* portOffset) const {
    if (portOffset != nullptr) *portOffset = m_wPortOffset;
    std::memcpy(out, m_data.data(), m_wLength);
    return m_wLength;
}

uint16_t CListForceBinary::GetMasks(uint8_t* out) const {
    std::memcpy(out, m_ownMasks.data(), m_wLength);
    return m_wLength;
}

void CListForceBinary::FrameByte(int index, const QString& words) {
    m_frameWords = words;
    SetMarkedRange(index, index);
}

void CListForceBinary::SetPortRange(uint16_t length, uint16_t offset) {
    m_wPortLength = std::min<uint16_t>(length, kMaxSideBytes);
    m_wPortOffset = offset;
    // Only the count is worked out anew here; the value and mask arrays still hold what was copied
    // for the earlier range.
    m_wLength = static_cast<uint16_t>(CoveredBytes(m_wPortOffset, m_wPortLength, m_wHeldLength));
    m_wValidCount = m_wLength;
    SetCurCell(-1);
    SetMarkedRange(-1, -1);
    viewport()->update();
}

void CListForceBinary::SetReference(const uint8_t* values, const uint8_t* masks, uint16_t heldLength) {
    const size_t count = std::min<size_t>(heldLength, kMaxSideBytes);
    ChangeTold([this, values, masks, count] {
        m_bHasReferenceMasks = masks != nullptr;
        m_referenceValues.fill(0);
        m_referenceMasks.fill(0);
        if (values != nullptr) std::memcpy(m_referenceValues.data(), values, count);
        if (masks != nullptr) std::memcpy(m_referenceMasks.data(), masks, count);
    });
}

void CListForceBinary::LoadMasks(const uint8_t* masks, uint16_t heldLength) {
    ChangeTold([this, masks, heldLength] {
        m_ownMasks.fill(0);
        const int covered =
            CoveredBytes(m_wPortOffset, m_wPortLength, std::min<uint16_t>(heldLength, kMaxSideBytes));
        // The covered count comes from this call's own heldLength, so it does not depend on
        // SetData having run.
        if (masks != nullptr && covered > 0) std::memcpy(m_ownMasks.data(), masks + m_wPortOffset, covered);
        m_bShowMasks = true;
    });
}
