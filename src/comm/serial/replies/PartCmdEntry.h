#pragma once

#include <cstdint>
#include <vector>

#include "comm/serial/MemValSet.h"

// The parts of one multi-part reply collected so far.
struct PartCmdEntry {
    std::vector<MemValSet> sets;  // every set of every stored part, in arrival order
    uint16_t wStoredParts = 0;
    uint16_t wPall = 0;  // the part count the first part announced; clearing keeps it
};
