#pragma once

#include <cstdint>

// The kinds of unit mail, by the two letters they start with.
enum UnitMailKind : int32_t {
    kMailOnCountQuery = 9,   // "ON"
    kMailOnCountClear = 10,  // "OC"
    kMailDeviceScan = 15,    // "SW"
    kMailDC = 16,            // "DC"
    kMailRC = 17,            // "RC"
    kMailIsduRequest = 18,   // "IS"
    kMailPortErrorLog = 19,  // "PE"
};
