#pragma once

#include <array>
#include <cstdint>

#include "data/DataBlock.h"
#include "data/DataFreshness.h"
#include "data/units/UnitIdWord.h"

// What the program knows about the station as a whole: process images, diagnosis byte, error
// log, read-only data, switch word and the list of its units.
class StationImage {
public:
    static constexpr int32_t kMaxUnits = 18;
    static constexpr uint32_t kImageSize = 512;
    static constexpr uint32_t kErrorLogRecordSize = 16;
    static constexpr uint32_t kMaxErrorLogRecords = 255;
    static constexpr uint32_t kErrorLogSize = kErrorLogRecordSize * kMaxErrorLogRecords;
    static constexpr uint32_t kReadOnlyDataSize = 256;
    static constexpr uint32_t kStationBlockSize = 16;
    static constexpr uint32_t kRegisterDataSize = 512;
    static constexpr uint32_t kSwitchWordSize = 4;
    // One position byte, then the UnitIdWord in host order.
    static constexpr uint16_t kUnitOrderRecordSize = 5;

    StationImage() { Reset(); }

    // Answers a read of a StationDataKind with a pointer into the image; returns the same block.
    DataBlock* GetData(DataBlock* block);
    // Stores a converter's block of a ReplyStoreKind; false when refused (the image is unchanged).
    bool StoreData(DataBlock block);
    void Reset();
    void SetTotals(int32_t inputTotal, int32_t outputTotal);
    // Lowers the unit count to n; a larger n changes nothing.
    void TruncateUnitCount(int32_t n);
    void GetUnitWords(const UnitIdWord** words, int32_t* count) const;
    // True when a unit-order block reports the units kept, in their order and positions.
    bool HoldsUnitOrder(const DataBlock& block) const;
    // The position byte of the index-th reported unit; 0 when none was reported there.
    uint8_t GetUnitPosition(uint8_t index) const;
    // When the process data and the diagnosis byte were last stored; restarted by Reset.
    const DataFreshness& Freshness() const { return m_freshness; }
    void NoteFailedRead(FreshDataKind kind, ReadFailure why) { m_freshness.MarkFailed(kind, why); }
    // True while the last process data refused did not fit the units' sizes: the station's units
    // are no longer those the totals were made from.
    bool ProcessDataMisfits() const { return m_bProcessDataMisfits; }
    // True once a diagnosis byte has been stored since the last reset.
    bool HasDiagnosis() const { return m_bDiagnosisStored; }
    uint8_t Diagnosis() const { return m_byDiagnosis; }

private:
    bool StoreProcessData(const DataBlock& block);
    bool StoreErrorLog(const DataBlock& block);
    bool StoreUnitOrder(const DataBlock& block);
    void AdjustTerminalInputSizes();
    // Digital and valve-interface slices arrive in the opposite byte order to the one kept.
    void ReverseBitUnitSlices(uint8_t* inputPart, uint32_t inputLength, uint8_t* outputPart,
                              uint32_t outputLength) const;

    std::array<uint8_t, kImageSize> m_inputImage{};
    std::array<uint8_t, kImageSize> m_outputImage{};
    int32_t m_nInputTotal = 0;
    int32_t m_nOutputTotal = 0;
    uint8_t m_byDiagnosis = 0;
    bool m_bDiagnosisStored = false;
    bool m_bProcessDataMisfits = false;
    std::array<uint8_t, kErrorLogSize> m_errorLog{};
    int32_t m_nRecordCount = 0;
    std::array<uint8_t, kReadOnlyDataSize> m_readOnlyData{};
    std::array<uint8_t, kStationBlockSize> m_stationBlock{};
    // Both indexed by the unit's place in the unit-order reply.
    std::array<UnitIdWord, kMaxUnits> m_unitWords{};
    std::array<uint8_t, kMaxUnits> m_unitPositions{};
    int32_t m_nUnitCount = -1;
    std::array<uint8_t, kRegisterDataSize> m_registerData{};
    std::array<uint8_t, kSwitchWordSize> m_switchWord{};
    DataFreshness m_freshness;
};
