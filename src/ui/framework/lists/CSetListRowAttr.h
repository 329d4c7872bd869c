#pragma once

#include <cstdint>

// The attributes of one data row of a settings list.
struct CSetListRowAttr {
    uint8_t byShown = 0;        // the row is visible
    uint8_t byGroupHeader = 0;  // the row heads a group and is always visible
    uint8_t byExtra = 0;        // kept with the row, not read by the list
};
