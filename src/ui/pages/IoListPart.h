#pragma once

#include <array>
#include <cstdint>

// What one part of an I/O list row shows.
enum IoPartKind : int32_t {
    kIoPartDi1 = 0,
    kIoPartDi2 = 1,
    kIoPartPortErrorFlag = 2,
    kIoPartIolinkError = 3,
    kIoPartEventFlag = 4,
    kIoPartProcDataValid = 5,
    kIoPartDoMode = 6,
    kIoPartEventFlagClear = 7,
    kIoPartOutputData = 10,
    kIoPartInputData = 11,
    kIoPartEmpty = 12,
    kIoPartWaitingRestart = 13,
};

// One line of an I/O list row: a copy of the bytes it shows with their force masks and values,
// taken when the row was built, so that no row points into the hub once the refresh that built
// it is over. A byte count of 0 marks the part unused.
struct IoListPart {
    static constexpr int kCapacity = 64;

    std::array<uint8_t, kCapacity> data{};
    std::array<uint8_t, kCapacity> forceMask{};
    std::array<uint8_t, kCapacity> forceValue{};
    uint16_t wByteCount = 0;
    int32_t nKind = kIoPartDi1;

    bool IsUsed() const { return wByteCount != 0; }
    // The bytes held: the byte count, at most the capacity.
    int HeldBytes() const { return wByteCount < kCapacity ? wByteCount : kCapacity; }
    bool operator==(const IoListPart&) const = default;
};
