#pragma once

#include <cstdint>

// Kinds of a station read (CUItoDataIF::GetStationData).
enum StationDataKind : int32_t {
    kStationDiagnosis = 3,
    kStationInputImage = 4,
    kStationOutputImage = 5,
    kStationErrorLog = 6,
    kStationReadOnlyData = 7,
    kStationUnitWords = 8,
    kStationSwitchWord = 15,
};

// Kinds of a unit read or write (CUItoDataIF::GetUnitData / SetUnitData).
enum UnitDataKind : int32_t {
    kUnitInputForce = 0,
    kUnitOutputForce = 1,
    kUnitSettings = 2,
    kUnitDiagnosis = 3,
    kUnitInputData = 4,
    kUnitOutputData = 5,
    kUnitInputSize = 9,
    kUnitOutputSize = 10,
    kUnitInputOffset = 11,
    kUnitOutputOffset = 12,
    kUnitMail = 13,
    kUnitVersion = 14,
};

// Kinds of a reply converter's delivery, to the station image or to one unit.
enum ReplyStoreKind : int32_t {
    kStoreInputForce = 0,
    kStoreOutputForce = 1,
    kStoreSettings = 2,
    kStoreDiagnosis = 3,
    kStoreProcessData = 4,
    kStoreErrorLog = 5,
    kStoreReadOnlyData = 6,
    kStoreCheckValues = 7,
    kStoreStationBlock = 8,
    kStoreUnitOrder = 9,
    kStoreReplyMail = 10,
    kStoreRegisterData = 11,
    kStoreVersion = 12,
    kStoreSwitchWord = 13,
    // Lists of the units whose inputs (outputs) are forced.
    kStoreForcingEnabledInput = 14,
    kStoreForcingEnabledOutput = 15,
};

// One read, write or store of station or unit data. The block never owns its data: in an answer
// the pointer points into the model and stays valid until the model changes.
struct DataBlock {
    static constexpr int32_t kModePlain = 0;
    static constexpr int32_t kModePerChannel = 1;
    static constexpr int32_t kModeOffset = 2;
    static constexpr int32_t kModeViewOffset = 3;
    static constexpr int32_t kModeMailView = 4;

    static constexpr int32_t kSelectorPointer = 0;
    static constexpr int32_t kSelectorDevice = 2;
    static constexpr int32_t kSelectorEdit = 3;

    uint8_t* pData = nullptr;
    uint16_t wLength = 0;
    int32_t nKind = -1;
    int32_t nMode = kModePlain;
    uint16_t wOffset = 0;
    int32_t nSelector = kSelectorPointer;

    DataBlock() = default;
    DataBlock(uint8_t* data, uint16_t length, int32_t kind, int32_t mode, uint16_t offset, int32_t selector);

    void Clear();

    // Points the block at length bytes from offset of an area of areaSize bytes, never past
    // its end: the length becomes at most what remains there; an offset past the end gives null
    // and 0.
    void AnswerWithin(uint8_t* area, uint32_t areaSize, uint32_t offset, uint32_t length);
};
