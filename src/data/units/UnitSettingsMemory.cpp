/*
 * Keeps three equally long copies of a unit's bytes and moves data between them. Station data
 * enters the received copy through WriteReceived and reaches the device copy in Commit; WriteEdit
 * and ResetGroup change the edit copy only. Allocate has to come first, since with size 0 any
 * write of bytes is refused.
 */
#include "data/units/UnitSettingsMemory.h"

#include <algorithm>
#include <cstring>

void UnitSettingsMemory::Allocate(uint16_t n) {
    // All three must be empty, so a second call neither resizes nor wipes existing bytes.
    if (n == 0 || !m_received.empty() || !m_device.empty() || !m_edit.empty()) return;
    m_received.assign(n, 0);
    m_device.assign(n, 0);
    m_edit.assign(n, 0);
    m_wSize = n;
}

void UnitSettingsMemory::Release() {
    m_received.clear();
    m_device.clear();
    m_edit.clear();
    m_wSize = 0;
}

void UnitSettingsMemory::ClearReceived() {
    std::fill(m_received.begin(), m_received.end(), 0);
    m_byCleared = 1;
}

bool UnitSettingsMemory::WriteReceived(const uint8_t* data, uint16_t offset, uint16_t count) {
    // A refused write leaves the cleared flag alone: an emptied received copy must not be
    // committed over the device copy.
    if (static_cast<uint32_t>(offset) + count > m_wSize || (data == nullptr && count > 0)) return false;
    if (count > 0) std::memcpy(m_received.data() + offset, data, count);
    m_byCleared = 0;
    return true;
}

bool UnitSettingsMemory::WriteEdit(const uint8_t* data, uint16_t offset, uint16_t count) {
    // The sum is taken in 32 bits: offset 65535 and count 1 make 65536 and are refused.
    if (static_cast<uint32_t>(offset) + count > m_wSize || (data == nullptr && count > 0)) return false;
    if (count > 0) std::memcpy(m_edit.data() + offset, data, count);
    return true;
}

bool UnitSettingsMemory::IsUnchanged() const {
    return m_edit == m_device;
}

bool UnitSettingsMemory::IsRangeUnchanged(uint16_t length, uint16_t offset) const {
    if (static_cast<uint32_t>(offset) + length > m_wSize) return true;
    return std::equal(m_edit.begin() + offset, m_edit.begin() + offset + length, m_device.begin() + offset);
}

bool UnitSettingsMemory::Commit() {
    // Compared before the device copy changes: with device 1 and received 2, an edit of 1 follows
    // to 2 while an edit of 5 stays.
    if (IsUnchanged()) m_edit = m_received;
    m_device = m_received;
    return true;
}

void UnitSettingsMemory::ViewOf(std::vector<uint8_t>& copy, uint16_t offset, uint8_t** data,
                                uint16_t* length) {
    // Of 10 bytes, offset 4 leaves 6 and offset 10 answers null. The pointer reaches the copy
    // itself, so writes change it, and Release ends its use.
    const bool inside = offset < copy.size();
    if (data != nullptr) *data = inside ? copy.data() + offset : nullptr;
    if (length != nullptr) *length = inside ? static_cast<uint16_t>(copy.size() - offset) : 0;
}

void UnitSettingsMemory::GetDeviceView(uint16_t offset, uint8_t** data, uint16_t* length) {
    ViewOf(m_device, offset, data, length);
}

void UnitSettingsMemory::GetEditView(uint16_t offset, uint8_t** data, uint16_t* length) {
    ViewOf(m_edit, offset, data, length);
}

void UnitSettingsMemory::GetView(DataBlock* block, uint16_t offset, int32_t selector) {
    if (block == nullptr) return;
    if (selector == DataBlock::kSelectorDevice) {
        GetDeviceView(offset, &block->pData, &block->wLength);
    } else if (selector == DataBlock::kSelectorEdit) {
        GetEditView(offset, &block->pData, &block->wLength);
    } else {
        block->pData = nullptr;
        block->wLength = 0;
    }
}

bool UnitSettingsMemory::ResetGroup(const uint8_t* defaults, uint16_t start, uint16_t length,
                                    const uint8_t* groups, uint8_t group) {
    // Group 0 marks the bytes that are never reset.
    if (group == 0 || static_cast<uint32_t>(start) + length > m_wSize || defaults == nullptr ||
        groups == nullptr) {
        return false;
    }
    // Both tables are indexed by absolute byte position, so they must reach start + length, not
    // just length.
    for (uint32_t i = start; i < static_cast<uint32_t>(start) + length; ++i) {
        if (groups[i] == group) m_edit[i] = defaults[i];
    }
    return true;
}
