/*
 * Holds a parameter's value in three buffers of one fixed capacity. A reply goes into the received
 * copy first; Commit then moves it to the device copy and, if the user has no change waiting, to
 * the edit copy. Init must come first, since it sets the capacity that limits what the setters
 * store.
 */
#include "data/units/IsduParam.h"

#include <algorithm>
#include <cstring>

bool IsduParam::Init(uint16_t index, uint8_t subindex, uint8_t length) {
    m_wIndex = index;
    m_bySubIndex = subindex;
    m_byLength = length;
    m_byEditLength = length;
    m_byDeviceLength = length;
    m_byCapacity = length;
    for (std::vector<uint8_t>* copy : {&m_received, &m_device, &m_edit}) {
        if (!copy->empty()) return false;
        copy->assign(length, 0);
    }
    return true;
}

// Answers the length actually kept: 12 bytes into a capacity of 8 give 8. A shorter value leaves
// the old bytes behind it in place, so readers must go by the length and not by the buffer's size.
// With a null value the bytes stay, yet the length is still answered.
uint8_t IsduParam::Store(std::vector<uint8_t>& copy, const uint8_t* value, uint8_t n) const {
    const uint8_t length = std::min(n, m_byCapacity);
    if (value != nullptr && length > 0) std::memcpy(copy.data(), value, length);
    return length;
}

void IsduParam::SetReceived(const uint8_t* value, uint8_t n) {
    m_byLength = Store(m_received, value, n);
    m_bReceived = true;
}

void IsduParam::SetEdit(const uint8_t* value, uint8_t n) {
    m_byEditLength = Store(m_edit, value, n);
}

bool IsduParam::IsUnchanged() const {
    // A byte that one copy lacks counts as zero: a text made longer than the device's last answer
    // is a change, the zero padding of a fixed-length text is none.
    const size_t longer = std::max(m_byDeviceLength, m_byEditLength);
    for (size_t i = 0; i < longer; ++i) {
        const uint8_t edit = i < m_byEditLength && i < m_edit.size() ? m_edit[i] : 0;
        const uint8_t device = i < m_byDeviceLength && i < m_device.size() ? m_device[i] : 0;
        if (edit != device) return false;
    }
    return true;
}

void IsduParam::Commit() {
    // Must run before the device copy is replaced, because it compares the edit with the old
    // device value. With device 5 and edit 5, a received 7 makes both 7; with device 5 and edit 6,
    // the edit stays 6 and only the device copy becomes 7.
    if (IsUnchanged()) {
        m_edit = m_received;
        m_byEditLength = m_byLength;
    }
    m_device = m_received;
    m_byDeviceLength = m_byLength;
}

void IsduParam::GetInfo(uint16_t* index, uint8_t* subindex, uint8_t* length) const {
    if (index != nullptr) *index = m_wIndex;
    if (subindex != nullptr) *subindex = m_bySubIndex;
    if (length != nullptr) *length = m_byLength;
}

void IsduParam::GetStatus(int32_t* state, uint8_t* errorCode, uint8_t* additionalCode) const {
    if (state != nullptr) *state = m_nState;
    if (errorCode != nullptr) *errorCode = m_byErrorCode;
    if (additionalCode != nullptr) *additionalCode = m_byAdditionalCode;
}

void IsduParam::SetStatus(int32_t state, uint8_t errorCode, uint8_t additionalCode) {
    m_nState = state;
    m_byErrorCode = errorCode;
    m_byAdditionalCode = additionalCode;
    // A state of success or failure leaves the write outcome alone, so the result of a later read
    // does not hide it.
    if (state == kStatePending) SetWriteStatus(kStatePending, 0, 0);
}

void IsduParam::SetWriteStatus(int32_t state, uint8_t errorCode, uint8_t additionalCode) {
    m_nWriteState = state;
    m_byWriteErrorCode = errorCode;
    m_byWriteAdditionalCode = additionalCode;
}

void IsduParam::GetWriteStatus(int32_t* state, uint8_t* errorCode, uint8_t* additionalCode) const {
    if (state != nullptr) *state = m_nWriteState;
    if (errorCode != nullptr) *errorCode = m_byWriteErrorCode;
    if (additionalCode != nullptr) *additionalCode = m_byWriteAdditionalCode;
}

void IsduParam::Clear() {
    m_wIndex = 0;
    m_bySubIndex = 0;
    m_byLength = 0;
    m_byEditLength = 0;
    m_byDeviceLength = 0;
    // With no capacity left the setters store nothing until Init is called again; the emptied
    // copies let that Init succeed.
    m_byCapacity = 0;
    m_received.clear();
    m_edit.clear();
    m_device.clear();
    m_byErrorCode = 0;
    m_byAdditionalCode = 0;
    m_nState = kStateNeverRead;
    SetWriteStatus(kStateNeverRead, 0, 0);
    m_bReceived = false;
}
