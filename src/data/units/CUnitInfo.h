#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "data/DataBlock.h"
#include "data/UnitReplyCounts.h"
#include "data/units/MemMapItem.h"
#include "data/units/SettingsResetTable.h"
#include "data/units/UnitIdWord.h"
#include "data/units/UnitSettingsMemory.h"

// The model of one unit of the station: its process data slices, diagnosis, check values,
// settings memory with its memory map, force blocks, mails and version. One class per unit kind
// derives from it.
class CUnitInfo {
public:
    static constexpr uint16_t kSettingsSize = 256;
    static constexpr uint16_t kMailSize = 256;
    static constexpr uint16_t kVersionSize = 6;
    static constexpr uint16_t kForceWorkSize = 128;
    static constexpr uint8_t kCheckValueBytes = 8;
    // Targets of WriteSettings.
    static constexpr int32_t kSettingsReceived = 1;
    static constexpr int32_t kSettingsEdit = 3;

    CUnitInfo() = default;
    CUnitInfo(const CUnitInfo&) = delete;
    CUnitInfo& operator=(const CUnitInfo&) = delete;
    virtual ~CUnitInfo() = default;

    // Copies the unit's slices out of the station images into its own input and output data.
    virtual void CopyProcessData(const uint8_t* inputImage, uint32_t inputLength, const uint8_t* outputImage,
                                 uint32_t outputLength);
    // A fresh, default-constructed object of the same kind.
    virtual std::unique_ptr<CUnitInfo> Clone() const = 0;
    // Resets the edit copy's bytes of one reset group to the kind's defaults.
    virtual bool ResetSettingsGroup(uint8_t group) = 0;
    // The item with its bit position set for one element (channel, point or port).
    virtual bool GetMemMapElement(int32_t settingNo, uint8_t element, MemMapItem* out);
    virtual bool FindMemMapItem(int32_t settingNo, MemMapItem* out);
    virtual void InitMemMap() = 0;
    // The byte range of the settings memory that a write must send; 0 and 0 when nothing changed.
    virtual void GetChangedRange(uint16_t* length, uint16_t* start);
    virtual void GetChangedItems(std::vector<MemMapItem>& out);
    virtual void AllocateBuffers();
    virtual bool HandleIolinkData(DataBlock block);

    void SetIdentity(UnitIdWord word, uint32_t& inputOffset, uint32_t& outputOffset);
    UnitIdWord GetUnitIdWord() const { return m_idWord; }
    uint8_t GetChannelCount() const { return ::GetChannelCount(m_idWord); }

    void GetData(DataBlock* block);
    bool SetData(DataBlock* block);
    bool StoreReply(DataBlock block);
    void CommitReceived();
    const UnitReplyCounts& ReplyCounts() const { return m_replyCounts; }
    void NoteMailAnswered() {
        ++m_replyCounts.mailAnswers;
    }
    // The answer just noted was the station's refusal of this mail.
    void NoteMailRefused() { ++m_replyCounts.mailRefusals; }
    // Both diagnoses known to be clear, as the station reports when no unit has one.
    void ClearDiagnosis();
    // True once the unit's diagnosis word and, for a unit with channels, its channel words have
    // been stored (or cleared) since the unit was built.
    bool HasReadDiagnosis() const { return m_bUnitDiagRead && (m_byChannelWords == 0 || m_bChannelDiagRead); }

    void ClearForceInput();
    void ClearForceOutput();
    void ClearSettingsReceived();
    // The settings edits are dropped: the set values are again what the station last reported.
    void DropSettingsEdits() { m_settings.DropEdits(); }
    void DropForceEdits(bool inputSide) { (inputSide ? m_inputForce : m_outputForce).DropEdits(); }
    void SetForcedFlag(uint8_t flag, bool inputSide);
    uint8_t IsForced(bool inputSide) const { return inputSide ? m_byInputForced : m_byOutputForced; }
    void GetForceBlockRaw(DataBlock* block, bool inputSide);
    bool GetCheckValues(uint8_t* previous, uint8_t previousCount, uint8_t* current,
                        uint8_t currentCount) const;

    uint8_t MirrorFlag() const { return m_byMirror; }
    uint8_t ByteSwapFlag() const { return m_byByteSwap; }

protected:
    void GetDataPointer(DataBlock* block);
    void GetDataView(DataBlock* block);
    void GetForceBlockView(DataBlock* block, bool inputSide);
    bool SetForceBlock(DataBlock* block, bool inputSide);
    bool WriteSettings(const uint8_t* data, uint16_t offset, uint16_t count, int32_t target);
    bool StoreChannelDiag(uint8_t count, const uint8_t* words, uint16_t length);
    void StoreUnitDiag(const uint8_t* word);
    bool StoreCheckValues(const uint8_t* values, uint8_t count);

    void SetMemMap(std::span<const MemMapItem> items) { m_memMap.assign(items.begin(), items.end()); }
    bool ApplyResetTable(const SettingsResetTable& table, uint8_t group);
    // The base element rule: element n is the n-th field counted from the item's least
    // significant bit. An element beyond the item is refused.
    bool PlaceFromBottom(MemMapItem* item, uint8_t element) const;
    // The Off_On cycle rule: element n is the n-th field counted from the item's first byte.
    bool PlaceFromTop(MemMapItem* item, uint8_t element) const;
    // The element rule of the digital and valve-interface units: the Off_On cycle rule for the
    // ids given, the base rule for the others, and true with out untouched for a missing id.
    bool GetDigitalElement(int32_t settingNo, uint8_t element, MemMapItem* out,
                           std::initializer_list<int32_t> offOnCycleIds);

    bool SliceInside(uint32_t offset, uint16_t size, uint32_t imageLength) const {
        return static_cast<uint64_t>(offset) + size <= imageLength;
    }

    UnitIdWord m_idWord;
    uint16_t m_wUnitDiag = 0;
    std::vector<uint16_t> m_channelDiag;
    uint8_t m_byChannelWords = 0;
    bool m_bUnitDiagRead = false;
    bool m_bChannelDiagRead = false;
    std::vector<uint8_t> m_inputData;
    std::vector<uint8_t> m_outputData;
    uint16_t m_wInputSize = 0;
    uint16_t m_wOutputSize = 0;
    uint32_t m_dwInputOffset = 0;
    uint32_t m_dwOutputOffset = 0;
    std::array<uint32_t, 2> m_previousCheck{};
    std::array<uint32_t, 2> m_currentCheck{};
    UnitSettingsMemory m_settings;
    UnitReplyCounts m_replyCounts;
    UnitSettingsMemory m_inputForce;
    UnitSettingsMemory m_outputForce;
    std::array<uint8_t, kMailSize> m_requestMail{};
    std::array<uint8_t, kMailSize> m_replyMail{};
    uint16_t m_wRequestMailLength = 0;
    uint16_t m_wReplyMailLength = 0;
    uint8_t m_byMirror = 0;
    uint8_t m_byByteSwap = 0;
    std::array<uint8_t, kVersionSize> m_version{};
    uint8_t m_byMailTag = 0;
    std::vector<MemMapItem> m_memMap;
    // Scratch for the byte-reversed force-block halves: the first for device-copy views, the
    // second for edit-copy views and writes.
    std::array<uint8_t, kForceWorkSize> m_deviceForceWork{};
    std::array<uint8_t, kForceWorkSize> m_editForceWork{};
    uint8_t m_byInputForced = 0;
    uint8_t m_byOutputForced = 0;
};

// Mirrors length bytes bit for bit: the first bit of the source becomes the last bit of the
// destination.
void MirrorBits(const uint8_t* source, uint32_t length, uint8_t* destination);

// The byte with its bit order reversed.
uint8_t ReverseBitOrder(uint8_t byte);
