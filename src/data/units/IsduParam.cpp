#include "data/units/IsduParam.h"

#include <algorithm>
#include <cstring>

bool IsduParam::Init(uint16_t index, uint8_t subindex, uint8_t length) {
    m_wIndex = index;
    m_bySubIndex = subindex;
    m_byLength = length;
    m_byEditLength = length;
    m_byCapacity = length;
    for (std::vector<uint8_t>* copy : {&m_received, &m_device, &m_edit}) {
        if (!copy->empty()) return false;
        copy->assign(length, 0);
    }
    return true;
}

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
    const size_t length = std::min<size_t>(m_byLength, std::min(m_edit.size(), m_device.size()));
    return m_byEditLength >= length &&
           std::equal(m_edit.begin(), m_edit.begin() + static_cast<std::ptrdiff_t>(length), m_device.begin());
}

void IsduParam::Commit() {
    if (IsUnchanged()) {
        m_edit = m_received;
        m_byEditLength = m_byLength;
    }
    m_device = m_received;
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
}

void IsduParam::Clear() {
    m_wIndex = 0;
    m_bySubIndex = 0;
    m_byLength = 0;
    m_byEditLength = 0;
    m_byCapacity = 0;
    m_received.clear();
    m_edit.clear();
    m_device.clear();
    m_byErrorCode = 0;
    m_byAdditionalCode = 0;
    m_nState = kStateNeverRead;
    m_bReceived = false;
}
