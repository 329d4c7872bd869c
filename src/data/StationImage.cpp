/*
 * Keeps the last known state of the station in fixed-size buffers: StoreData takes converted reply
 * blocks in, and GetData hands out pointers into the buffers. The pieces depend on each other.
 * Process data is accepted only when its two parts equal the totals given through SetTotals, and
 * the stored unit words decide which slices are byte-reversed, so totals and unit order have to be
 * in place before it. The switch word held when a unit order is stored decides whether terminal
 * units get their input size rewritten.
 */
#include "data/StationImage.h"

#include <algorithm>
#include <cstring>

#include "comm/serial/trace/DebugTrace.h"
#include "comm/serial/trace/LogManager.h"

namespace {

// Bytes of an image that a total makes readable: -1 gives 0, 40 gives 40, 600 gives 512. The sign
// is tested before the cast, because a negative total turned unsigned would be clamped to 512.
uint32_t ClampTotal(int32_t total) {
    return total <= 0 ? 0u : std::min(static_cast<uint32_t>(total), StationImage::kImageSize);
}

}  // namespace

void StationImage::Reset() {
    m_inputImage.fill(0);
    m_outputImage.fill(0);
    m_nInputTotal = 0;
    m_nOutputTotal = 0;
    m_byDiagnosis = 0;
    m_bDiagnosisStored = false;
    m_bProcessDataMisfits = false;
    m_errorLog.fill(0);
    m_nRecordCount = 0;
    m_readOnlyData.fill(0);
    m_stationBlock.fill(0);
    m_unitWords.fill(UnitIdWord());
    m_unitPositions.fill(0);
    // -1 stands for a list not reported yet, while 0 is a station that reported no units.
    m_nUnitCount = -1;
    m_registerData.fill(0);
    m_switchWord.fill(0);
    m_freshness.Restart();
}

// Kept as given, even when negative or above 512: GetData clamps them, and StoreProcessData needs
// the raw values to refuse such totals.
void StationImage::SetTotals(int32_t inputTotal, int32_t outputTotal) {
    m_nInputTotal = inputTotal;
    m_nOutputTotal = outputTotal;
}

// A known count falls no lower than 0: with 5 units, n = 3 gives 3 and n = -2 gives 0, not the
// unknown mark -1. Words and positions past the new count stay in their arrays.
void StationImage::TruncateUnitCount(int32_t n) {
    if (n < m_nUnitCount) m_nUnitCount = std::max(n, 0);
}

// Either pointer may be null. The count may be -1, and the words point into the image, so a later
// store or reset changes what the caller sees.
void StationImage::GetUnitWords(const UnitIdWord** words, int32_t* count) const {
    if (words != nullptr) *words = m_unitWords.data();
    if (count != nullptr) *count = m_nUnitCount;
}

uint8_t StationImage::GetUnitPosition(uint8_t index) const {
    return index < kMaxUnits ? m_unitPositions[index] : 0;
}

DataBlock* StationImage::GetData(DataBlock* block) {
    if (block == nullptr) return block;
    // wOffset counts in offset mode alone; in other modes the answer starts at byte 0.
    const uint32_t offset = block->nMode == DataBlock::kModeOffset ? block->wOffset : 0;
    const uint32_t request = block->wLength;
    switch (block->nKind) {
        case kStationDiagnosis:
            block->AnswerWithin(&m_byDiagnosis, 1, offset, 1);
            break;
        case kStationInputImage:
            block->AnswerWithin(m_inputImage.data(), ClampTotal(m_nInputTotal), offset, request);
            break;
        case kStationOutputImage:
            block->AnswerWithin(m_outputImage.data(), ClampTotal(m_nOutputTotal), offset, request);
            break;
        case kStationErrorLog:
            block->AnswerWithin(m_errorLog.data(),
                                kErrorLogRecordSize * static_cast<uint32_t>(m_nRecordCount), offset, request);
            break;
        case kStationReadOnlyData:
            block->AnswerWithin(m_readOnlyData.data(), kReadOnlyDataSize, offset, request);
            break;
        case kStationUnitWords: {
            // While the unit count is unknown the whole list area is answered.
            const uint32_t listed = m_nUnitCount < 0 ? kMaxUnits : static_cast<uint32_t>(m_nUnitCount);
            block->AnswerWithin(reinterpret_cast<uint8_t*>(m_unitWords.data()), sizeof(UnitIdWord) * listed,
                                offset, request);
            break;
        }
        case kStationSwitchWord:
            block->AnswerWithin(m_switchWord.data(), kSwitchWordSize, offset, request);
            break;
        default:
            block->pData = nullptr;
            block->wLength = 0;
            break;
    }
    return block;
}

bool StationImage::StoreData(DataBlock block) {
    // A null pointer passes with length 0, because an empty block has a meaning for some kinds: it
    // clears the register data or the switch word, or reports a unit list without entries.
    if (block.pData == nullptr && block.wLength > 0) {
        DebugTrace("StationImage::StoreData(%d) no data for kind %d\r\n", __LINE__, block.nKind);
        return false;
    }
    switch (block.nKind) {
        case kStoreInputForce:
        case kStoreOutputForce:
        case kStoreCheckValues:
        case kStoreForcingEnabledInput:
        case kStoreForcingEnabledOutput:
            return true;
        case kStoreDiagnosis:
            if (block.wLength < 1) return false;
            m_byDiagnosis = block.pData[0];
            m_freshness.MarkRefreshed(FreshDataKind::Diagnosis);
            m_bDiagnosisStored = true;
            return true;
        case kStoreProcessData:
            // The freshness mark follows the store, so refused process data does not count as
            // refreshed.
            if (!StoreProcessData(block)) return false;
            m_freshness.MarkRefreshed(FreshDataKind::ProcessData);
            return true;
        case kStoreErrorLog:
            return StoreErrorLog(block);
        case kStoreReadOnlyData:
            // Fixed-size kinds refuse a short block and take the leading bytes of a longer one.
            // Register data and switch word refuse a longer block and zero what a shorter one
            // leaves open.
            if (block.wLength < kReadOnlyDataSize) return false;
            std::memcpy(m_readOnlyData.data(), block.pData, kReadOnlyDataSize);
            return true;
        case kStoreStationBlock:
            if (block.wLength < kStationBlockSize) return false;
            std::memcpy(m_stationBlock.data(), block.pData, kStationBlockSize);
            return true;
        case kStoreUnitOrder:
            return StoreUnitOrder(block);
        case kStoreRegisterData:
            if (block.wLength > kRegisterDataSize) return false;
            m_registerData.fill(0);
            if (block.wLength > 0) std::memcpy(m_registerData.data(), block.pData, block.wLength);
            return true;
        case kStoreSwitchWord:
            if (block.wLength > kSwitchWordSize) return false;
            m_switchWord.fill(0);
            if (block.wLength > 0) std::memcpy(m_switchWord.data(), block.pData, block.wLength);
            return true;
        default:
            return false;
    }
}

// The block carries the outputs first and the inputs behind them, with wOffset as the output
// length: wLength 12 and wOffset 4 put outputs in bytes 0 to 3 and inputs in 4 to 11, which fits
// totals of 8 in and 4 out.
bool StationImage::StoreProcessData(const DataBlock& block) {
    const uint32_t outputLength = block.wOffset;
    // The first test keeps the unsigned subtraction from wrapping. The last two look at the raw
    // totals, so a negative or oversized one is refused even where its clamped value matches.
    const bool partsMatch =
        outputLength <= block.wLength && block.wLength - outputLength == ClampTotal(m_nInputTotal) &&
        outputLength == ClampTotal(m_nOutputTotal) && static_cast<uint32_t>(m_nInputTotal) <= kImageSize &&
        static_cast<uint32_t>(m_nOutputTotal) <= kImageSize;
    m_bProcessDataMisfits = !partsMatch;
    if (!partsMatch) {
        LogManager::GetInstance().WriteLog(FATAL, "プロセスデータサイズ不一致\r\n");
        return false;
    }
    const uint32_t inputLength = block.wLength - outputLength;
    // The slices are turned in the block's own buffer, so the caller's bytes change too.
    ReverseBitUnitSlices(block.pData + outputLength, inputLength, block.pData, outputLength);
    m_inputImage.fill(0);
    m_outputImage.fill(0);
    if (inputLength > 0) std::memcpy(m_inputImage.data(), block.pData + outputLength, inputLength);
    if (outputLength > 0) std::memcpy(m_outputImage.data(), block.pData, outputLength);
    return true;
}

void StationImage::ReverseBitUnitSlices(uint8_t* inputPart, uint32_t inputLength, uint8_t* outputPart,
                                        uint32_t outputLength) const {
    uint32_t inputPos = 0;
    uint32_t outputPos = 0;
    // An unknown count of -1 ends the loop at once.
    for (int32_t i = 0; i < std::min(m_nUnitCount, kMaxUnits); ++i) {
        const UnitIdWord word = m_unitWords[static_cast<size_t>(i)];
        uint16_t inputSize = 0;
        uint16_t outputSize = 0;
        GetUnitIoSize(word, inputSize, outputSize);
        const uint8_t family = word.Family();
        if (family == UnitIdWord::kFamilyDigital || family == UnitIdWord::kFamilyValveIF) {
            if (inputPos + inputSize <= inputLength) {
                std::reverse(inputPart + inputPos, inputPart + inputPos + inputSize);
            }
            if (outputPos + outputSize <= outputLength) {
                std::reverse(outputPart + outputPos, outputPart + outputPos + outputSize);
            }
        }
        // Both positions advance for every unit, reversed or not, since each slice takes up its
        // bytes. A unit with 1 input byte followed by a digital one with 2 turns the input bytes a
        // b c into a c b.
        inputPos += inputSize;
        outputPos += outputSize;
    }
}

// wOffset is the number of the page's first record and nSelector its record count. First 10 with 5
// records in 80 bytes fills bytes 160 to 239 and makes the count 15.
bool StationImage::StoreErrorLog(const DataBlock& block) {
    const uint32_t first = block.wOffset;
    const uint32_t records = block.nSelector < 0 ? 0u : static_cast<uint32_t>(block.nSelector);
    if (block.wLength > kErrorLogSize || block.wLength % kErrorLogRecordSize != 0) return false;
    if (block.wLength == 0 || records == 0) {
        // An empty page at record 0 means an empty log; at a later start it leaves the records
        // already stored.
        if (first == 0) {
            m_errorLog.fill(0);
            m_nRecordCount = 0;
        }
        return true;
    }
    if (first + records > kMaxErrorLogRecords ||
        first * kErrorLogRecordSize + block.wLength > kErrorLogSize) {
        DebugTrace("StationImage::StoreErrorLog(%d) page %u+%u beyond the log\r\n", __LINE__, first, records);
        return false;
    }
    m_nRecordCount = static_cast<int32_t>(first + records);
    // Clearing from the page's start to the end drops older records behind it, so the pages of one
    // log have to be stored in ascending order.
    std::fill(m_errorLog.begin() + first * kErrorLogRecordSize, m_errorLog.end(), 0);
    std::memcpy(m_errorLog.data() + first * kErrorLogRecordSize, block.pData, block.wLength);
    return true;
}

// Stores the block into a copy, so that the reported words go through the same terminal size
// rewriting as the kept ones and can be compared with them. A stored count is at least 0, so an
// unknown list (-1) returns false before the cast to size_t.
bool StationImage::HoldsUnitOrder(const DataBlock& block) const {
    StationImage reported = *this;
    if (!reported.StoreUnitOrder(block) || reported.m_nUnitCount != m_nUnitCount) return false;
    const auto count = static_cast<size_t>(m_nUnitCount);
    return std::equal(m_unitPositions.begin(), m_unitPositions.begin() + count, reported.m_unitPositions.begin()) &&
           std::equal(m_unitWords.begin(), m_unitWords.begin() + count, reported.m_unitWords.begin(),
                      [](UnitIdWord kept, UnitIdWord read) { return kept.dwWord == read.dwWord; });
}

bool StationImage::StoreUnitOrder(const DataBlock& block) {
    const uint32_t recordSize = block.wOffset;
    // Of a longer record only the first five bytes are used. The bound keeps the writes below
    // inside the arrays: at five bytes a record, 90 bytes make the full 18 units.
    if (recordSize < kUnitOrderRecordSize || recordSize * kMaxUnits < block.wLength) return false;
    const uint32_t count = block.wLength / recordSize;
    for (uint32_t i = 0; i < count; ++i) {
        // All positions are checked before anything is written, so a refused block leaves the old
        // list whole.
        if (block.pData[i * recordSize] >= kMaxUnits) {
            DebugTrace("StationImage::StoreUnitOrder(%d) position %u out of range\r\n", __LINE__,
                       block.pData[i * recordSize]);
            return false;
        }
    }
    // The words are kept in the order reported, beside their position bytes: the hub builds its
    // units from the first unit-count words, so a word kept at its position byte would be read
    // as another unit's whenever the positions do not run 0, 1, 2, ...
    m_unitWords.fill(UnitIdWord());
    m_unitPositions.fill(0);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* record = block.pData + i * recordSize;
        uint32_t word = 0;
        std::memcpy(&word, record + 1, sizeof(word));
        m_unitPositions[i] = record[0];
        m_unitWords[i] = UnitIdWord(word);
    }
    m_nUnitCount = static_cast<int32_t>(count);
    if (m_switchWord[0] & 0x80u) AdjustTerminalInputSizes();
    return true;
}

void StationImage::AdjustTerminalInputSizes() {
    for (int32_t i = 0; i < m_nUnitCount; ++i) {
        UnitIdWord& word = m_unitWords[static_cast<size_t>(i)];
        if (word.Family() != UnitIdWord::kFamilyTerminal) continue;
        uint32_t inputSize = 1;
        if (word.TerminalBus() == UnitIdWord::kBusProfinet || word.TerminalBus() == UnitIdWord::kBusWebAPI) {
            inputSize = 2;
        } else if (word.TerminalBus() == UnitIdWord::kBusOpcUa) {
            inputSize = 0;
        }
        // Replaces bits 8 to 15 alone: 0x12345678 with size 2 becomes 0x12340278.
        word.dwWord = (word.dwWord & ~0x0000FF00u) | (inputSize << 8);
    }
}
