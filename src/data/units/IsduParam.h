#pragma once

#include <cstdint>
#include <vector>

// One ISDU index/subindex of an IO-Link device parameter with its value copies and the outcome
// of its last ISDU request.
class IsduParam {
public:
    static constexpr int32_t kStateFailed = 0;
    static constexpr int32_t kStateSucceeded = 1;
    static constexpr int32_t kStatePending = 2;
    static constexpr int32_t kStateNeverRead = 3;

    // Sets the identity and allocates the three copies zeroed; false when a copy already exists.
    bool Init(uint16_t index, uint8_t subindex, uint8_t length);
    // Both cut a value longer than the capacity to the capacity. Each copy keeps its own length: a
    // set value is written whole whatever length the device last answered with.
    void SetReceived(const uint8_t* value, uint8_t n);
    void SetEdit(const uint8_t* value, uint8_t n);
    // The set value equals the device value, a byte that one of them lacks counting as zero.
    bool IsUnchanged() const;
    // Received into device, and into edit too unless the edit copy holds a pending change.
    void Commit();

    // The length is the device value's.
    void GetInfo(uint16_t* index, uint8_t* subindex, uint8_t* length) const;
    uint8_t GetEditLength() const { return m_byEditLength; }
    uint8_t* GetEdit() { return m_edit.data(); }
    uint8_t* GetDevice() { return m_device.data(); }
    void GetStatus(int32_t* state, uint8_t* errorCode, uint8_t* additionalCode) const;
    // Whether a read reply has ever been received: until then the copies hold zeros of no meaning.
    bool HasReceived() const { return m_bReceived; }
    // A state of kStatePending starts a new request: the last write's outcome is forgotten too.
    void SetStatus(int32_t state, uint8_t errorCode, uint8_t additionalCode);
    bool IsRegisteredAs(uint16_t index, uint8_t length) const { return m_wIndex == index && m_byCapacity == length; }
    // The outcome of the last write reply, kept apart from the status, which the read-back that
    // follows a write sets again.
    void SetWriteStatus(int32_t state, uint8_t errorCode, uint8_t additionalCode);
    void GetWriteStatus(int32_t* state, uint8_t* errorCode, uint8_t* additionalCode) const;
    bool Matches(uint16_t index, uint8_t subindex) const {
        return m_wIndex == index && m_bySubIndex == subindex;
    }
    void Clear();

private:
    uint8_t Store(std::vector<uint8_t>& copy, const uint8_t* value, uint8_t n) const;

    uint16_t m_wIndex = 0;
    uint8_t m_bySubIndex = 0;
    uint8_t m_byLength = 0;
    uint8_t m_byEditLength = 0;
    // The length of the device copy, which a reply not yet committed does not change.
    uint8_t m_byDeviceLength = 0;
    uint8_t m_byCapacity = 0;
    std::vector<uint8_t> m_received;
    std::vector<uint8_t> m_edit;
    std::vector<uint8_t> m_device;
    uint8_t m_byErrorCode = 0;
    uint8_t m_byAdditionalCode = 0;
    int32_t m_nState = kStateNeverRead;
    int32_t m_nWriteState = kStateNeverRead;
    uint8_t m_byWriteErrorCode = 0;
    uint8_t m_byWriteAdditionalCode = 0;
    bool m_bReceived = false;
};
