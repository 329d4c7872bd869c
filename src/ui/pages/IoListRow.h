#pragma once

#include <cstdint>

#include "ui/pages/IoListPart.h"

// One row of an I/O list: the unit, up to two parts drawn one above the other, and for an
// IO-Link master's port row the port number plus one (0 on every other row).
struct IoListRow {
    uint32_t dwUnitId = 0;
    uint8_t byUnitNumber = 0;
    IoListPart parts[2];
    uint8_t byPortPlusOne = 0;
    bool operator==(const IoListRow&) const = default;
};
