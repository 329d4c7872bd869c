/*
 * Holds the data of one unit: its slices of the process images, settings, force blocks, mails,
 * diagnosis and check values. SetIdentity must come first, since AllocateBuffers sizes the buffers
 * from it and then installs the settings map. After that, StoreReply files what the unit answered,
 * SetData takes what the user side edits, and GetData hands out pointers to either. Settings and
 * force blocks keep an edit side and a received side in one memory object, and CommitReceived
 * commits what was received. The pointers lead into the unit's own buffers, so later calls can
 * change what they show.
 */
#include "data/units/CUnitInfo.h"

#include <algorithm>
#include <cstring>

#include "comm/serial/trace/DebugTrace.h"

// Bit n moves to bit 7 - n, so 0x01 becomes 0x80 and 0xB0 becomes 0x0D.
uint8_t ReverseBitOrder(uint8_t byte) {
    uint8_t reversed = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (byte & (1u << bit)) reversed = static_cast<uint8_t>(reversed | (0x80u >> bit));
    }
    return reversed;
}

// Turns the whole buffer round as one bit string, so bytes change places as well as bits: 01 02
// becomes 40 80. The buffers must not overlap, because the destination is cleared before the
// source is read.
void MirrorBits(const uint8_t* source, uint32_t length, uint8_t* destination) {
    if (source == nullptr || destination == nullptr) return;
    std::memset(destination, 0, length);
    for (uint32_t i = 0; i < length; ++i) destination[length - 1 - i] = ReverseBitOrder(source[i]);
}

namespace {

// Reverses the values half and the masks half of a force block separately into work.
void ReverseHalves(const uint8_t* block, uint16_t half, uint8_t* work) {
    // With half = 2 the bytes a b m n become b a n m. A second pass restores the first order, so
    // one helper serves both reading and writing.
    for (uint16_t i = 0; i < half; ++i) {
        work[half - 1 - i] = block[i];
        work[half + half - 1 - i] = block[half + i];
    }
}

uint16_t BigEndianWord(const uint8_t* bytes) {
    return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}

}  // namespace

// The two offsets are running totals over the station, so units must be set up in their order.
// With inputOffset at 4, a unit of 2 input bytes takes offset 4 and leaves 6 for the next one.
void CUnitInfo::SetIdentity(UnitIdWord word, uint32_t& inputOffset, uint32_t& outputOffset) {
    m_idWord = word;
    GetUnitIoSize(word, m_wInputSize, m_wOutputSize);
    m_dwInputOffset = inputOffset;
    m_dwOutputOffset = outputOffset;
    inputOffset += m_wInputSize;
    outputOffset += m_wOutputSize;
}

void CUnitInfo::AllocateBuffers() {
    m_inputData.assign(m_wInputSize, 0);
    m_outputData.assign(m_wOutputSize, 0);
    const uint8_t channels = GetChannelCount();
    // 255 stands for a channel count the word does not tell; such a unit keeps no channel words.
    if (channels > 0 && channels < 255) {
        // The extra last word holds the summary of the channel words: 4 channels need 5 words.
        m_byChannelWords = static_cast<uint8_t>(channels + 1);
        m_channelDiag.assign(m_byChannelWords, 0);
    } else {
        m_byChannelWords = 0;
        m_channelDiag.clear();
    }
    m_settings.Allocate(kSettingsSize);
    // A force block is the value bytes followed by equally many mask bytes, hence twice the data
    // size.
    m_inputForce.Allocate(static_cast<uint16_t>(2 * m_wInputSize));
    m_outputForce.Allocate(static_cast<uint16_t>(2 * m_wOutputSize));
    m_requestMail.fill(0);
    m_replyMail.fill(0);
    m_version.fill(0);
    // All ones stands for check values not received yet; the first StoreCheckValues moves it into
    // the previous set.
    m_previousCheck.fill(0xFFFFFFFFu);
    m_currentCheck.fill(0xFFFFFFFFu);
    m_deviceForceWork.fill(0);
    m_editForceWork.fill(0);
    m_wRequestMailLength = 0;
    m_wReplyMailLength = 0;
    m_byInputForced = 0;
    m_byOutputForced = 0;
    // Installs the map of the unit's own type; setting lookups and the changed-settings queries
    // depend on it.
    InitMemMap();
}

// Inputs and outputs are handled separately. A missing image, or one too short for the unit's
// slice, leaves that side's last data as it was.
void CUnitInfo::CopyProcessData(const uint8_t* inputImage, uint32_t inputLength, const uint8_t* outputImage,
                                uint32_t outputLength) {
    const auto copySlice = [this](const uint8_t* image, uint32_t imageLength, uint32_t offset,
                                  std::vector<uint8_t>& data) {
        if (image == nullptr || data.empty() ||
            !SliceInside(offset, static_cast<uint16_t>(data.size()), imageLength)) {
            return;
        }
        if (m_byMirror) {
            MirrorBits(image + offset, static_cast<uint32_t>(data.size()), data.data());
        } else {
            std::memcpy(data.data(), image + offset, data.size());
        }
    };
    copySlice(inputImage, inputLength, m_dwInputOffset, m_inputData);
    copySlice(outputImage, outputLength, m_dwOutputOffset, m_outputData);
}

// Pass null for out to ask only whether the unit has the setting. If an id occurs twice, the first
// row wins.
bool CUnitInfo::FindMemMapItem(int32_t settingNo, MemMapItem* out) {
    const auto found = std::find_if(m_memMap.begin(), m_memMap.end(),
                                    [settingNo](const MemMapItem& item) { return item.nId == settingNo; });
    if (found == m_memMap.end()) return false;
    if (out != nullptr) *out = *found;
    return true;
}

// Counts elements up from bit 0. In a 4-byte setting with 8-bit elements, element 3 gets bit 24,
// and element 4 is refused because it would need 40 of 32 bits.
bool CUnitInfo::PlaceFromBottom(MemMapItem* item, uint8_t element) const {
    if (static_cast<uint32_t>(item->wElemWidth) * (element + 1u) > item->wByteSize * 8u) return false;
    item->nBitPos = item->wElemWidth * element;
    return true;
}

// Counts elements down from the highest bit. In the same 4-byte setting, element 0 gets bit 24,
// element 3 gets bit 0, and element 4 would land at -8 and is refused.
bool CUnitInfo::PlaceFromTop(MemMapItem* item, uint8_t element) const {
    const int32_t position = item->wByteSize * 8 - item->wElemWidth * (element + 1);
    if (position < 0) return false;
    item->nBitPos = position;
    return true;
}

// Works on a local copy, so out keeps its content when the setting or element does not exist.
bool CUnitInfo::GetMemMapElement(int32_t settingNo, uint8_t element, MemMapItem* out) {
    MemMapItem item;
    if (out == nullptr || !FindMemMapItem(settingNo, &item) || !PlaceFromBottom(&item, element)) return false;
    *out = item;
    return true;
}

// Settings listed in offOnCycleIds count their elements from the top, the others from the bottom.
// A setting missing from the map gives true with out untouched, so true alone does not show that
// out was filled; false means the element lies outside the setting.
bool CUnitInfo::GetDigitalElement(int32_t settingNo, uint8_t element, MemMapItem* out,
                                  std::initializer_list<int32_t> offOnCycleIds) {
    MemMapItem item;
    if (out == nullptr || !FindMemMapItem(settingNo, &item)) return true;
    const bool offOnCycle =
        std::find(offOnCycleIds.begin(), offOnCycleIds.end(), settingNo) != offOnCycleIds.end();
    if (!(offOnCycle ? PlaceFromTop(&item, element) : PlaceFromBottom(&item, element))) return false;
    *out = item;
    return true;
}

// Gives one span from the first changed row to the end of the last, including unchanged bytes
// between them. If the settings at 24 (1 byte) and 32 (4 bytes) changed, start is 24 and length
// 12. This relies on map rows in ascending offset order. Without a change both results are 0.
void CUnitInfo::GetChangedRange(uint16_t* length, uint16_t* start) {
    bool seen = false;
    uint16_t first = 0;
    // Kept in 32 bits so that offset plus size cannot wrap.
    uint32_t end = 0;
    for (const MemMapItem& item : m_memMap) {
        if (m_settings.IsRangeUnchanged(item.wByteSize, item.wByteOffset)) continue;
        if (!seen) first = item.wByteOffset;
        seen = true;
        end = static_cast<uint32_t>(item.wByteOffset) + item.wByteSize;
    }
    if (start != nullptr) *start = first;
    if (length != nullptr) *length = seen ? static_cast<uint16_t>(end - first) : 0;
}

// Uses the same test as GetChangedRange but lists each changed setting by itself, leaving out the
// gaps.
void CUnitInfo::GetChangedItems(std::vector<MemMapItem>& out) {
    out.clear();
    for (const MemMapItem& item : m_memMap) {
        if (!m_settings.IsRangeUnchanged(item.wByteSize, item.wByteOffset)) out.push_back(item);
    }
}

bool CUnitInfo::ApplyResetTable(const SettingsResetTable& table, uint8_t group) {
    return m_settings.ResetGroup(table.Defaults(), 0, SettingsResetTable::kSize, table.Groups(), group);
}

// The base version accepts any block, so StoreReply then answers true for whatever passed its own
// checks.
bool CUnitInfo::HandleIolinkData(DataBlock) {
    return true;
}

// The selector also decides what a kind means: kUnitMail gives the reply mail through the pointer
// path and the request mail through the view path.
void CUnitInfo::GetData(DataBlock* block) {
    if (block == nullptr) return;
    if (block->nSelector == DataBlock::kSelectorPointer) {
        GetDataPointer(block);
    } else {
        GetDataView(block);
    }
}

// Nothing is copied: the block points at live members, and AllocateBuffers may move the vectors
// behind it. A kind not handled here gives a null pointer and length 0.
void CUnitInfo::GetDataPointer(DataBlock* block) {
    uint8_t* data = nullptr;
    uint32_t length = 0;
    switch (block->nKind) {
        case kUnitDiagnosis:
            if (block->nMode == DataBlock::kModePerChannel) {
                data = m_channelDiag.empty() ? nullptr : reinterpret_cast<uint8_t*>(m_channelDiag.data());
                // This length counts 16-bit words, unlike the byte lengths of the other kinds.
                length = m_byChannelWords;
            } else {
                data = reinterpret_cast<uint8_t*>(&m_wUnitDiag);
                length = sizeof(m_wUnitDiag);
            }
            break;
        case kUnitInputData:
            data = m_inputData.empty() ? nullptr : m_inputData.data();
            length = m_wInputSize;
            break;
        case kUnitOutputData:
            data = m_outputData.empty() ? nullptr : m_outputData.data();
            length = m_wOutputSize;
            break;
        case kUnitInputSize:
            data = reinterpret_cast<uint8_t*>(&m_wInputSize);
            length = sizeof(m_wInputSize);
            break;
        case kUnitOutputSize:
            data = reinterpret_cast<uint8_t*>(&m_wOutputSize);
            length = sizeof(m_wOutputSize);
            break;
        case kUnitInputOffset:
            data = reinterpret_cast<uint8_t*>(&m_dwInputOffset);
            length = sizeof(m_dwInputOffset);
            break;
        case kUnitOutputOffset:
            data = reinterpret_cast<uint8_t*>(&m_dwOutputOffset);
            length = sizeof(m_dwOutputOffset);
            break;
        case kUnitMail:
            data = m_replyMail.data();
            length = m_wReplyMailLength;
            break;
        case kUnitVersion:
            data = m_version.data();
            length = kVersionSize;
            break;
        default:
            break;
    }
    block->pData = data;
    block->wLength = static_cast<uint16_t>(length);
}

// The caller's offset counts only in the two offset modes and is otherwise taken as 0. A kind not
// handled here leaves the block as it came.
void CUnitInfo::GetDataView(DataBlock* block) {
    const bool offsetApplies =
        block->nMode == DataBlock::kModeOffset || block->nMode == DataBlock::kModeViewOffset;
    const uint16_t offset = offsetApplies ? block->wOffset : 0;
    switch (block->nKind) {
        case kUnitInputForce:
            GetForceBlockView(block, true);
            break;
        case kUnitOutputForce:
            GetForceBlockView(block, false);
            break;
        case kUnitSettings:
            m_settings.GetView(block, offset, block->nSelector);
            break;
        case kUnitMail:
            block->pData = m_requestMail.data();
            block->wLength = m_wRequestMailLength;
            block->nMode = DataBlock::kModeMailView;
            // Returns the tag that SetData took from the offset of the request, so the mail can be
            // written back with it.
            block->wOffset = m_byMailTag;
            break;
        default:
            break;
    }
}

void CUnitInfo::GetForceBlockView(DataBlock* block, bool inputSide) {
    (inputSide ? m_inputForce : m_outputForce).GetView(block, 0, block->nSelector);
    // The masks start in the middle of the block, and wOffset tells the caller where.
    const uint16_t half = static_cast<uint16_t>(block->wLength / 2);
    block->wOffset = half;
    if (block->wLength == 0 || !m_byByteSwap) return;
    if (block->wLength > kForceWorkSize) {
        DebugTrace("CUnitInfo::GetForceBlockView(%d) force block of %u bytes beyond the work buffer\r\n",
                   __LINE__, block->wLength);
        block->pData = nullptr;
        block->wLength = 0;
        block->wOffset = 0;
        return;
    }
    // Edit and device views have separate work buffers, so one of each can be held at a time.
    // Input and output share them, however: a second view with the same selector overwrites the
    // first, whichever side it is for.
    auto& work = block->nSelector == DataBlock::kSelectorEdit ? m_editForceWork : m_deviceForceWork;
    work.fill(0);
    ReverseHalves(block->pData, half, work.data());
    block->pData = work.data();
}

// Takes a block in the form GetForceBlockView delivers, with the number of value bytes in wOffset.
// With byte swap on, it is turned back before storing, and the caller's block then points at the
// work buffer.
bool CUnitInfo::SetForceBlock(DataBlock* block, bool inputSide) {
    if (block->pData == nullptr && block->wLength > 0) return false;
    if (m_byByteSwap) {
        const uint16_t half = block->wOffset;
        // The reversal writes 2 * half bytes, so both the work buffer and the given block must
        // hold that many.
        if (block->wLength > kForceWorkSize || 2u * half > block->wLength) {
            DebugTrace("CUnitInfo::SetForceBlock(%d) force block of %u bytes with %u values refused\r\n",
                       __LINE__, block->wLength, half);
            return false;
        }
        m_editForceWork.fill(0);
        ReverseHalves(block->pData, half, m_editForceWork.data());
        block->pData = m_editForceWork.data();
    }
    return (inputSide ? m_inputForce : m_outputForce).WriteEdit(block->pData, 0, block->wLength);
}

// Settings and force blocks go to the edit side only; what the unit reported stays untouched.
// Kinds that cannot be written answer false.
bool CUnitInfo::SetData(DataBlock* block) {
    if (block == nullptr) return false;
    switch (block->nKind) {
        case kUnitInputForce:
            return SetForceBlock(block, true);
        case kUnitOutputForce:
            return SetForceBlock(block, false);
        case kUnitSettings:
            return WriteSettings(block->pData, block->wOffset, block->wLength, kSettingsEdit);
        case kUnitMail: {
            if (block->pData == nullptr && block->wLength > 0) return false;
            // A longer mail is cut to kMailSize, and the caller reads the length kept from the
            // block.
            const uint16_t length = std::min(block->wLength, kMailSize);
            if (length > 0) std::memcpy(m_requestMail.data(), block->pData, length);
            m_wRequestMailLength = length;
            block->wLength = length;
            // Only the low byte survives: an offset of 0x0103 is kept as tag 0x03.
            m_byMailTag = static_cast<uint8_t>(block->wOffset & 0xFFu);
            // A new request drops the last reply, so an old answer cannot be taken for the answer
            // to this mail.
            m_replyMail.fill(0);
            m_wReplyMailLength = 0;
            return true;
        }
        default:
            return false;
    }
}

// Any target other than kSettingsEdit writes to the received side.
bool CUnitInfo::WriteSettings(const uint8_t* data, uint16_t offset, uint16_t count, int32_t target) {
    return target == kSettingsEdit ? m_settings.WriteEdit(data, offset, count)
                                   : m_settings.WriteReceived(data, offset, count);
}

bool CUnitInfo::StoreReply(DataBlock block) {
    if (block.pData == nullptr && block.wLength > 0) return false;
    switch (block.nKind) {
        case kStoreInputForce:
        case kStoreOutputForce: {
            const bool inputSide = block.nKind == kStoreInputForce;
            const uint16_t size = inputSide ? m_wInputSize : m_wOutputSize;
            // Only a complete block is taken: a unit with 2 input bytes needs exactly 4, values
            // first and masks behind.
            if (block.wLength != 2u * size) return false;
            UnitSettingsMemory& force = inputSide ? m_inputForce : m_outputForce;
            force.ClearReceived();
            force.WriteReceived(block.pData, 0, block.wLength);
            // The masks alone decide whether the side counts as forced; values under zero masks do
            // not.
            const bool anyMask = std::any_of(block.pData + size, block.pData + block.wLength,
                                             [](uint8_t mask) { return mask != 0; });
            (inputSide ? m_byInputForced : m_byOutputForced) = anyMask ? 1 : 0;
            break;
        }
        case kStoreSettings:
            if (!WriteSettings(block.pData, block.wOffset, block.wLength, kSettingsReceived)) {
                DebugTrace("CUnitInfo::StoreReply(%d) %u settings bytes at %u beyond the memory\r\n", __LINE__,
                           block.wLength, block.wOffset);
                return false;
            }
            ++m_replyCounts.settingsReads;
            // Remembers the mail answer count at this read; if the two differ later, the count has
            // moved on since the settings were read.
            m_replyCounts.mailAnswersAtSettingsRead = m_replyCounts.mailAnswers;
            break;
        case kStoreDiagnosis:
            if (block.nMode == DataBlock::kModePerChannel) {
                // In this mode wOffset carries the number of channel words, not a position.
                StoreChannelDiag(static_cast<uint8_t>(block.wOffset & 0xFFu), block.pData, block.wLength);
            } else if (block.wLength >= 2) {
                StoreUnitDiag(block.pData);
            }
            break;
        case kStoreCheckValues:
            StoreCheckValues(block.pData, static_cast<uint8_t>(block.wLength & 0xFFu));
            break;
        case kStoreReplyMail: {
            const uint16_t length = std::min(block.wLength, kMailSize);
            if (length > 0) std::memcpy(m_replyMail.data(), block.pData, length);
            m_wReplyMailLength = length;
            break;
        }
        case kStoreVersion:
            // Skips the copy for an empty block, whose pointer may be null. A short version
            // replaces only the leading bytes.
            if (block.wLength > 0) {
                std::memcpy(m_version.data(), block.pData, std::min(block.wLength, kVersionSize));
            }
            break;
        default:
            break;
    }
    // Reached by each block not refused above, including kinds the switch does not know, and its
    // answer becomes the result.
    return HandleIolinkData(block);
}

// Stores count big-endian words and puts their OR into the last slot. With 4 channels, the words
// 0x0001, 0, 0x0100 and 0 give 0x0101 in slot 4. A unit without channel words passes only with
// count 0, which stores nothing but still marks the diagnosis as read.
bool CUnitInfo::StoreChannelDiag(uint8_t count, const uint8_t* words, uint16_t length) {
    if (count > m_byChannelWords || 2u * count > length) return false;
    uint16_t summary = 0;
    for (uint8_t i = 0; i < count; ++i) {
        m_channelDiag[i] = BigEndianWord(words + 2 * i);
        summary = static_cast<uint16_t>(summary | m_channelDiag[i]);
    }
    if (count > 0) m_channelDiag[m_byChannelWords - 1u] = summary;
    m_bChannelDiagRead = true;
    return true;
}

// Reads two bytes unchecked; StoreReply makes sure of the length beforehand.
void CUnitInfo::StoreUnitDiag(const uint8_t* word) {
    m_wUnitDiag = BigEndianWord(word);
    m_bUnitDiagRead = true;
}

// Sets the read flags as well, so the zeros count as a known state and not as a diagnosis still to
// be read.
void CUnitInfo::ClearDiagnosis() {
    m_wUnitDiag = 0;
    std::fill(m_channelDiag.begin(), m_channelDiag.end(), uint16_t{0});
    m_bUnitDiagRead = true;
    m_bChannelDiagRead = true;
}

// count is in bytes, at most 4, and the 16-bit values are taken in host order, unlike the
// diagnosis words. Values not fully covered become 0: with count 2 the first is stored and the
// second is 0.
bool CUnitInfo::StoreCheckValues(const uint8_t* values, uint8_t count) {
    if (count > 4) return false;
    // Must happen before the loop, which overwrites the current set.
    m_previousCheck = m_currentCheck;
    for (size_t i = 0; i < m_currentCheck.size(); ++i) {
        uint16_t value = 0;
        if (2 * i + 2 <= count) std::memcpy(&value, values + 2 * i, sizeof(value));
        m_currentCheck[i] = value;
    }
    return true;
}

// Copies raw bytes of the stored sets. Both pointers are required even when a count is 0, and a
// refused call writes to neither.
bool CUnitInfo::GetCheckValues(uint8_t* previous, uint8_t previousCount, uint8_t* current,
                               uint8_t currentCount) const {
    if (previousCount > kCheckValueBytes || currentCount > kCheckValueBytes || previous == nullptr ||
        current == nullptr) {
        return false;
    }
    std::memcpy(previous, m_previousCheck.data(), previousCount);
    std::memcpy(current, m_currentCheck.data(), currentCount);
    return true;
}

// A memory that reports itself cleared is skipped, as is the force block of a side without data
// bytes.
void CUnitInfo::CommitReceived() {
    if (!m_settings.IsCleared()) m_settings.Commit();
    if (m_wInputSize > 0 && !m_inputForce.IsCleared()) m_inputForce.Commit();
    if (m_wOutputSize > 0 && !m_outputForce.IsCleared()) m_outputForce.Commit();
}

// Drops the received force block, marks the memory pending and takes back the forced flag
// together, so the flag does not outlive the data it describes.
void CUnitInfo::ClearForceInput() {
    m_inputForce.ClearReceived();
    m_inputForce.MarkPending();
    m_byInputForced = 0;
}

void CUnitInfo::ClearForceOutput() {
    m_outputForce.ClearReceived();
    m_outputForce.MarkPending();
    m_byOutputForced = 0;
}

void CUnitInfo::ClearSettingsReceived() {
    m_settings.ClearReceived();
}

// Flag 0 also clears that side's received force block; any other value is only recorded.
void CUnitInfo::SetForcedFlag(uint8_t flag, bool inputSide) {
    if (inputSide) {
        m_byInputForced = flag;
        if (flag == 0) ClearForceInput();
    } else {
        m_byOutputForced = flag;
        if (flag == 0) ClearForceOutput();
    }
}

// Gives the bytes in stored order even when byte swap is on. The mask position comes from the
// side's data size, not from half the returned length as in GetForceBlockView.
void CUnitInfo::GetForceBlockRaw(DataBlock* block, bool inputSide) {
    if (block == nullptr) return;
    (inputSide ? m_inputForce : m_outputForce).GetView(block, 0, block->nSelector);
    block->wOffset = inputSide ? m_wInputSize : m_wOutputSize;
}
